/*
 * Maps a text colour index to one of the 16 palette colours in kTextColors, which is indexed the
 * same way as kTextColorNames, the names the wizard's lists show.
 */
#include "saverlib/text_colors.h"

namespace saver {

namespace {

constexpr std::array<QRgb, kTextColorCount> kTextColors{0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080, 0xFF800000, 0xFF800080,
                                                        0xFF808000, 0xFFC0C0C0, 0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF,
                                                        0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

}  // namespace

const std::array<const char*, kTextColorCount> kTextColorNames{
    "Black", "Blue",       "Green",       "Cyan",       "Red",       "Magenta",       "Yellow",       "White",
    "Gray",  "Light Blue", "Light Green", "Light Cyan", "Light Red", "Light Magenta", "Light Yellow", "Bright White"};

// Wraps any index into 0 to 15 before the lookup, negative ones too: 17 gives (1 + 16) % 16 = 1,
// and -1 gives (-1 + 16) % 16 = 15.
QRgb TextColor(std::int32_t index) {
    const auto count = static_cast<std::int32_t>(kTextColors.size());
    return kTextColors[static_cast<std::size_t>((index % count + count) % count)];
}

}  // namespace saver
