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

}  // namespace setup
