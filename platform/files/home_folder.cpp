/*
 * Finds the user's home folder, from an absolute HOME or else from the password database, and
 * places XDG base folders under it.
 */
#include "platform/files/home_folder.h"

#include "platform/runtime/error_line.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsFullPath(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::optional<std::string> FindHomeFolder() {
    if (const char* home = std::getenv("HOME"); IsFullPath(home)) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && IsFullPath(entry->pw_dir)) return entry->pw_dir;
    return std::nullopt;
}

std::string HomeFolder() {
    std::optional<std::string> home = FindHomeFolder();
    if (!home) {
        ReportErrorLine(kNoHomeFolderMessage);
        std::exit(1);
    }
    return *home;
}

// An absolute value of variable wins. An unset or relative one gives underHome below the home
// folder, and if there is no home folder the process ends.
std::string XdgBaseFolder(const char* variable, std::string_view underHome) {
    if (const char* value = std::getenv(variable); IsFullPath(value)) return value;
    return (std::filesystem::path(HomeFolder()) / underHome).string();
}

}  // namespace platform
