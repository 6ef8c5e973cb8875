/*
 * Byte-level checks of outside text: a bare name is one component that is not a dot name, with no
 * separator or control byte, and a folder path must be absolute or start with "~/" and hold no
 * wildcard, dot part or empty part.
 */
#include "platform/files/path_checks.h"

#include "platform/files/file_names.h"

#include <algorithm>

namespace platform {

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so UTF-8 names are allowed.
        return byte < 0x20 || byte == 0x7F;
    });
}

bool IsBareName(std::string_view name) {
    return !name.empty() && name.size() <= kMostPathBytes && name != "." && name != ".." &&
           name.find(kPathSeparator) == std::string_view::npos && !HasControlCharacter(name);
}

FolderPathProblem CheckFolderPath(std::string_view text) {
    if (text.empty()) return FolderPathProblem::Empty;
    if (text.size() > kMostPathBytes) return FolderPathProblem::TooLong;
    if (HasControlCharacter(text)) return FolderPathProblem::ControlCharacter;
    if (text.find_first_of("*?") != std::string_view::npos) return FolderPathProblem::Wildcard;
    std::string_view rest = text;
    // Only a leading "/" or "~/" is taken off; a lone "~" or "~name" is NotFull.
    if (rest.starts_with("~/"))
        rest.remove_prefix(2);
    else if (rest.starts_with(kPathSeparator))
        rest.remove_prefix(1);
    else
        return FolderPathProblem::NotFull;
    // A trailing separator empties rest and ends the loop, while "//" yields an empty part; a dot
    // part is reported before an empty one.
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(kPathSeparator), rest.size());
        const std::string_view part = rest.substr(0, end);
        if (part == "." || part == "..") return FolderPathProblem::DotPart;
        if (part.empty()) return FolderPathProblem::EmptyPart;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return FolderPathProblem::None;
}

}  // namespace platform
