/*
 * Writes integers and floats as text with a leading blank when not negative, fills digit masks,
 * and reads stored text back as whole numbers. All parsing goes through from_chars in general
 * format, after an optional leading '+'. TextToWhole needs the whole trimmed text to be one
 * number. LeadingNumber takes whatever number starts the text and ignores the rest.
 */
#include "platform/runtime/number_text.h"

#include "platform/runtime/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Parses a decimal number at the start of text; consumed is how many characters it took.
std::optional<double> ParseNumber(std::string_view text, std::size_t& consumed) {
    // from_chars takes a '-' but not a '+'.
    const std::size_t start = !text.empty() && text.front() == '+' ? 1 : 0;
    // A '+' followed by another sign, as in "+-3", gives nothing; otherwise from_chars would
    // accept the '-' after it.
    if (start == 1 && text.size() > 1 && (text[1] == '+' || text[1] == '-')) return std::nullopt;
    double value = 0;
    const char* first = text.data() + start;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
    // Infinities and NaN, which from_chars reads from "inf" and "nan", count as no number, and so
    // does a value too large for a double.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    // consumed counts from the start of text, so it includes a skipped '+'.
    consumed = static_cast<std::size_t>(end - text.data());
    return value;
}

template <typename Int>
std::optional<Int> TextToWhole(std::string_view text) {
    text = TrimBlanks(text);
    std::size_t consumed = 0;
    const std::optional<double> value = ParseNumber(text, consumed);
    // Any other character left after the number makes the text invalid: "12x" gives nothing.
    if (!value || consumed != text.size()) return std::nullopt;
    return NearestWithin<Int>(*value);
}

}  // namespace

std::string NumberText(std::int64_t value) {
    std::string text = std::to_string(value);
    // A negative value already starts with to_string's '-'.
    return value < 0 ? text : " " + text;
}

std::string NumberText(float value) {
    char digits[32];
    // Seven significant digits in general format: 1234567.0f gives "1234567", while 12345678.0f
    // gives "1.234568e+07".
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 7);
    std::string text(digits, result.ptr);
    return value < 0 ? text : " " + text;
}

std::string Format(std::int64_t value, std::string_view mask) {
    const auto places = static_cast<std::size_t>(std::count_if(mask.begin(), mask.end(), [](char c) { return c == '0' || c == '#'; }));
    // Negating as unsigned gives the magnitude even of the most negative value, which has no
    // positive int64 counterpart.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Zero has no digits, so only '0' places show anything: Format(0, "0#") gives "0".
    const std::string digits = magnitude == 0 ? std::string() : std::to_string(magnitude);
    // Digits fill the places from the right; the leftmost place takes any the mask has no room for.
    std::string shown;
    std::size_t unplaced = digits.size();
    std::size_t placesLeft = places;
    for (std::size_t i = mask.size(); i-- > 0;) {
        const char c = mask[i];
        if (c != '0' && c != '#') {
            shown.insert(shown.begin(), c);
            continue;
        }
        // The leftmost place is reached last and takes all remaining digits. Format(1234, "#-##")
        // goes right to left: 4, then 3, then '-', then 12, giving "12-34".
        const std::size_t take = --placesLeft == 0 ? unplaced : std::min<std::size_t>(unplaced, 1);
        if (take > 0) {
            shown.insert(0, digits, unplaced - take, take);
            unplaced -= take;
        } else if (c == '0') {
            shown.insert(shown.begin(), '0');
        }
    }
    // With no places in the mask, the digits follow its text: Format(5, "x") is "x5".
    if (places == 0) shown += digits;
    // The sign goes before all of the mask's text: Format(-7, "  ##") is "-  7".
    return value < 0 ? "-" + shown : shown;
}

std::optional<std::int16_t> TextToInteger(std::string_view text) { return TextToWhole<std::int16_t>(text); }

std::optional<std::int32_t> TextToLong(std::string_view text) { return TextToWhole<std::int32_t>(text); }

std::int32_t LeadingNumber(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    std::size_t consumed = 0;
    // No number at the start counts as 0; trailing text, blanks included, is never looked at.
    const double value = ParseNumber(text, consumed).value_or(0.0);
    return NearestLong(value);
}

}  // namespace platform
