#pragma once
// Where a user's menu files live (XDG base directories).
#include <string>

namespace setup {

struct MenuFolders {
    std::string applications;  // desktop entries
    std::string directories;   // .directory files
    std::string mergedMenus;   // menus merged into the applications menu
};

MenuFolders UserMenuFolders();

// The user's desktop: XDG_DESKTOP_DIR of $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or a full
// path), else ~/Desktop.
std::string DesktopFolder();

}  // namespace setup
