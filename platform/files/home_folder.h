#pragma once
// The user's own folders, by one rule for every program: HOME counts when it holds a full path,
// else the user database's entry does; an XDG base-folder variable counts when it holds a full
// path, else its folder under the home folder stands in.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kNoHomeFolderMessage =
    "there is no home folder: HOME does not hold a full path and the user database names none";

// Empty when the user has no home folder.
std::optional<std::string> FindHomeFolder();

// The home folder. No shared folder may stand in for a user who has none (another user could
// have made it first): the program says so on standard error and ends with status 1.
std::string HomeFolder();

// $variable when it holds a full path, else underHome in the home folder.
std::string XdgBaseFolder(const char* variable, std::string_view underHome);

}  // namespace platform
