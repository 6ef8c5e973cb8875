#pragma once
// Record bytes written out by hand, independent of the codec under test.
#include "saverlib/field_scramble.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace recordtest {

inline std::string Integer(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

inline std::string Text(std::string_view text) {
    return Integer(static_cast<std::uint16_t>(text.size())) + std::string(text);
}

inline std::string Scrambled(std::string text, std::string_view key = saver::kDefaultRecordKey) {
    saver::ScrambleField(text, key);
    return text;
}

}  // namespace recordtest
