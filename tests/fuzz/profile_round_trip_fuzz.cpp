// Writes one key into any profile bytes: every other key must read as it did, and the key as
// written. The first byte picks the section, the second the key, the third the value; the rest
// is the file.
#include "platform/files/profile_document.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/profile_round_trip.h"

namespace {

constexpr std::string_view kSections[] = {"GLOWMAR", "glowmar", " csound", "TextRec ", "a]", "[b", "a", ""};
constexpr std::string_view kKeys[] = {"SeOption", "seoption", " HomeDir", "x", "k=", ";k", "[k]", "k"};
constexpr std::string_view kValues[] = {"", " 5", "fuzz value", "\"quoted\"", "a=b", "[x]", "; not a comment", " "};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string_view Unquoted(std::string_view text) {
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > 4096) return 0;
    const std::string_view section = kSections[data[0] & 7];
    const std::string_view key = kKeys[data[1] & 7];
    const std::string_view value = kValues[data[2] & 7];
    const std::string_view bytes = fuzz::AsText(data + 3, size - 3);
    if (!platform::IsWritableProfileEntry(section, key, value)) return 0;

    if (testsupport::OtherKeyChangedByWrite(bytes, section, key, value)) std::abort();
    const std::string written = platform::ProfileWithValue(bytes, section, key, value);
    if (platform::FindProfileEntry(written, section, key).value != Unquoted(Trimmed(value))) std::abort();
    return 0;
}
