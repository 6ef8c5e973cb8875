// Feeds any bytes to the profile-file parser and its edits. The first byte picks the section and
// key names; the rest is the file. After a write the parser must find the value it wrote.
#include "platform/files/profile_document.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view kSections[] = {"GLOWMAR", "glowmar", "csound", "TextRec"};
constexpr std::string_view kKeys[] = {"SeOption", "seoption", "HomeDir", "x"};
constexpr std::string_view kValue = "fuzz value";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view section = kSections[data[0] & 3];
    const std::string_view key = kKeys[(data[0] >> 2) & 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    platform::FindProfileEntry(bytes, section, key);
    platform::ProfileWithoutKey(bytes, section, key);
    platform::ProfileWithoutSection(bytes, section);
    const std::string written = platform::ProfileWithValue(bytes, section, key, kValue);
    if (platform::FindProfileEntry(written, section, key).value != kValue) std::abort();
    return 0;
}
