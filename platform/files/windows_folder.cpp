#include "platform/files/windows_folder.h"

#include "platform/files/home_folder.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace platform {

namespace {

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Each missing folder on the way is made for its owner alone, whatever the umask allows: the
// Windows folder holds the store that decides whether a password is asked.
void CreateOwnFolders(const std::filesystem::path& path) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : path) {
        made /= part;
        if (mkdir(made.c_str(), 0700) == 0) chmod(made.c_str(), 0700);
    }
}

}  // namespace

std::string WindowsFolderPath() {
    if (const char* chosen = std::getenv(kWindowsFolderVariable); chosen && *chosen)
        return WithoutTrailingSeparators(std::filesystem::absolute(chosen).lexically_normal().string());
    return WithoutTrailingSeparators(XdgBaseFolder("XDG_DATA_HOME", ".local/share") + "/windows");
}

std::string GetWindowsDirectory() {
    std::string path = WindowsFolderPath();
    CreateOwnFolders(path);
    return path;
}

}  // namespace platform
