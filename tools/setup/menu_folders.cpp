/*
 * Finds this user's menu and desktop folders from the XDG base folders. UserMenuFolders joins
 * fixed subfolders to the data and config homes. DesktopFolder reads XDG_DESKTOP_DIR from
 * user-dirs.dirs and falls back to "~/Desktop" when no usable value is found.
 */
#include "tools/setup/menu_folders.h"

#include "tools/setup/install_names.h"

#include "platform/files/home_folder.h"
#include "platform/files/whole_file.h"

#include <sstream>

namespace setup {

namespace {

// The value of XDG_DESKTOP_DIR in the user-dirs file's shell syntax: a double-quoted path that
// starts with "$HOME/" or "/", with backslash escapes; empty for anything else.
std::string DesktopDirValue(const std::string& text) {
    std::istringstream lines(text);
    std::string line, found;
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    // Every matching line is read and a later valid one overwrites found, so the last valid line
    // wins.
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = start + kKey.size(); i < line.size() && !closed; ++i) {
            // A backslash takes the next character literally; one at the very end of the line is
            // kept as an ordinary character.
            if (line[i] == '\\' && i + 1 < line.size()) value += line[++i];
            else if (line[i] == '"') closed = true;
            else value += line[i];
        }
        // A value with no closing quote is skipped rather than taken as the whole rest of the
        // line.
        if (!closed) continue;
        // "$HOME/Bureau" becomes ExpandHome("~/Bureau"); a bare "$HOME" or a relative value sets
        // nothing.
        if (value.starts_with("$HOME/")) found = ExpandHome("~/" + value.substr(6));
        else if (value.starts_with('/')) found = value;
    }
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    return found;
}

}  // namespace

MenuFolders UserMenuFolders() {
    const std::string data = platform::XdgBaseFolder("XDG_DATA_HOME", ".local/share");
    const std::string config = platform::XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    return {data + "/applications", data + "/desktop-directories", config + "/menus/applications-merged"};
}

std::string DesktopFolder() {
    const std::string config = platform::XdgBaseFolder("XDG_CONFIG_HOME", ".config");
    const std::string chosen = DesktopDirValue(platform::ReadWholeFile(config + "/user-dirs.dirs").bytes);
    return chosen.empty() ? ExpandHome("~/Desktop") : chosen;
}

}  // namespace setup
