#pragma once
// The round trip a profile write must keep: every key but the one written reads the same after
// the write as before. Shared by the profile tests and the profile writer's fuzz target.
#include "platform/files/profile_document.h"
#include "platform/runtime/ascii_case.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace profile_round_trip {

inline std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

inline bool SameName(std::string_view a, std::string_view b) {
    return platform::EqualsIgnoringAsciiCase(Trimmed(a), Trimmed(b));
}

// Every text that may be read as a section or key name somewhere in bytes: more than there are,
// never fewer.
inline void CollectNames(std::string_view bytes, std::vector<std::string>& sections, std::vector<std::string>& keys) {
    constexpr std::size_t kMaxNames = 24;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        const std::string_view line = Trimmed(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        const std::size_t close = line.find(']');
        if (line.starts_with('[') && close != std::string_view::npos && sections.size() < kMaxNames)
            sections.emplace_back(line.substr(1, close - 1));
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos && keys.size() < kMaxNames)
            keys.emplace_back(line.substr(0, equals));
    }
}

}  // namespace profile_round_trip

// The first other key whose value the write of section/key = value changes, as "section/key";
// nothing when the write keeps them all.
inline std::optional<std::string> OtherKeyChangedByWrite(std::string_view bytes, std::string_view section,
                                                         std::string_view key, std::string_view value) {
    using namespace profile_round_trip;
    const std::string after = platform::ProfileWithValue(bytes, section, key, value);
    std::vector<std::string> sections{std::string(section)}, keys{std::string(key)};
    CollectNames(bytes, sections, keys);
    CollectNames(after, sections, keys);
    for (const std::string& s : sections)
        for (const std::string& k : keys) {
            if (SameName(s, section) && SameName(k, key)) continue;
            if (platform::FindProfileEntry(bytes, s, k).value != platform::FindProfileEntry(after, s, k).value)
                return s + "/" + k;
        }
    return std::nullopt;
}

}  // namespace testsupport
