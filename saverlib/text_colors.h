#pragma once
// The 16 colours of the text-mode palette that header and footer texts are drawn in, by the
// colour index a text record stores, with the names the wizard's lists give them.
#include <QRgb>
#include <array>
#include <cstdint>

namespace saver {

inline constexpr std::size_t kTextColorCount = 16;

// "Black", "Blue", ... "Bright White", by index.
extern const std::array<const char*, kTextColorCount> kTextColorNames;

// The colour of a text colour index. An index outside 0 to 15 names no colour; it is taken modulo 16.
QRgb TextColor(std::int32_t index);

}  // namespace saver
