#pragma once
// Checks of names and folders that come from outside (typed, or read from a file) before they are
// joined to a folder or made.
#include <string_view>

namespace platform {

inline constexpr std::size_t kMostPathBytes = 255;

// A byte below 0x20 or DEL.
bool HasControlCharacter(std::string_view text);

// A file name without any folder: not empty, no separator, not "." or "..", no control
// character, at most kMostPathBytes bytes.
bool IsBareName(std::string_view name);

// What keeps text from being a folder that a package may name.
enum class FolderPathProblem {
    None,
    Empty,
    TooLong,           // more than kMostPathBytes bytes
    ControlCharacter,
    Wildcard,          // "*" or "?"
    NotFull,           // neither starting with "/" nor with "~/"
    DotPart,           // a "." or ".." folder
    EmptyPart,         // "//"; a trailing separator is allowed
};

// The first problem of text as it stands (no blanks are trimmed).
FolderPathProblem CheckFolderPath(std::string_view text);

}  // namespace platform
