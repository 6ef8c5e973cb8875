#pragma once
// Numbers as the system writes them into settings files, messages and command strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Decimal text with a leading blank when not negative: " 5", " 0", "-1".
std::string NumberText(std::int64_t value);
inline std::string NumberText(int value) { return NumberText(static_cast<std::int64_t>(value)); }
// A single-precision number in at most seven significant digits, leading blank as above.
std::string NumberText(float value);

// Digit mask: each "0" is a digit always written, each "#" one written only when significant;
// any other character is written as it stands. Format(7, "000") is "007", Format(7, "##") is "7",
// Format(0, "#") is "", Format(5, "  ##") is "  5".
std::string Format(std::int64_t value, std::string_view mask);

// A stored text as a 16-bit or 32-bit integer: blanks around it allowed, a fraction rounded to the
// nearest whole number with halves to even. Nothing when the text is empty, not a number or out
// of range, so the caller can take its default.
std::optional<std::int16_t> TextToInteger(std::string_view text);
std::optional<std::int32_t> TextToLong(std::string_view text);

// The number at the start of a text after leading blanks (0 when there is none), rounded to a
// 32-bit integer with halves to even and held in range: "12:x" gives 12, "abc" gives 0.
std::int32_t LeadingNumber(std::string_view text);

}  // namespace platform
