#include "tools/setup/menu_folders.h"

#include "tools/setup/install_names.h"

#include <cstdlib>

namespace setup {

namespace {

// An XDG variable counts only when it holds an absolute path.
std::string BaseFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    return ExpandHome(fallback);
}

}  // namespace

MenuFolders UserMenuFolders() {
    const std::string data = BaseFolder("XDG_DATA_HOME", "~/.local/share");
    const std::string config = BaseFolder("XDG_CONFIG_HOME", "~/.config");
    return {data + "/applications", data + "/desktop-directories", config + "/menus/applications-merged"};
}

}  // namespace setup
