/*
 * Shared text and path helpers: the Windows folder with a trailing separator, short path names,
 * cuts that keep UTF-8 characters whole, ampersand doubling, ASCII case changes and a search for
 * the last match. Each works on its input alone and keeps no state.
 */
#include "saverlib/text_routines.h"

#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/ascii_case.h"

namespace saver {

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string GetWindowsDir() {
    std::string folder = platform::GetWindowsDirectory();
    int length = static_cast<int>(folder.size());
    folder = CutAtLength(folder, length);
    // An empty folder becomes the separator alone.
    if (folder.empty() || folder.back() != platform::kPathSeparator) folder += platform::kPathSeparator;
    return folder;
}

std::string GetShortFileName(const std::string& path) {
    const std::optional<std::string> shortName = platform::ShortPathName(path);
    return shortName ? TrimAtNull(*shortName) : path;
}

std::string TrimAtNull(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

std::string CutAtLength(std::string_view text, int& n) {
    if (n < 0) n = 0;
    std::size_t length = static_cast<std::size_t>(n);
    if (length >= text.size()) return std::string(text);
    while (length > 0 && IsUtf8Continuation(text[length])) --length;
    return std::string(text.substr(0, length));
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t started = 0; end < text.size(); ++end) {
        if (IsUtf8Continuation(text[end])) continue;
        // Only lead bytes are counted, so continuation bytes stay with their character; for "abc"
        // and count 2, the third lead byte stops the loop at 2, giving "ab".
        if (started++ == count) break;
    }
    return std::string(text.substr(0, end));
}

std::string DoubleAmpersands(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        result += c;
        if (c == '&') result += '&';
    }
    return result;
}

int FindLastOccurrence(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    int result = 0;
    for (std::size_t from = 0;;) {
        const std::size_t found = text.find(part, from);
        if (found == std::string_view::npos) return result;
        result = static_cast<int>(found) + 1;
        // Searching again from one past the match lets overlaps count: "aa" in "aaa" is found at 0
        // and then at 1, giving 2.
        from = found + 1;
    }
}

std::string LCase(std::string_view text) { return platform::AsciiLowerCase(text); }

std::string UCase(std::string_view text) { return platform::AsciiUpperCase(text); }

}  // namespace saver
