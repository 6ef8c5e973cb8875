#include "platform/files/windows_folder.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/tmp";
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string WindowsFolderPath() {
    if (const char* chosen = std::getenv(kWindowsFolderVariable); chosen && *chosen)
        return WithoutTrailingSeparators(std::filesystem::absolute(chosen).lexically_normal().string());
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        data = xdg;
    else
        data = HomeFolder() + "/.local/share";
    return WithoutTrailingSeparators(data + "/windows");
}

std::string GetWindowsDirectory() {
    std::string path = WindowsFolderPath();
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

}  // namespace platform
