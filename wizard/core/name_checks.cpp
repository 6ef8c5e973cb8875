/*
 * Trims and checks the saver name and installation folder the pages take, and gives the folder a
 * project installs into.
 */
#include "wizard/core/name_checks.h"

#include "platform/files/path_checks.h"

namespace wizard {

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Empty or all-blank text gives an empty string.
    if (first == std::string_view::npos) return {};
    // Only spaces are trimmed: "  ab  " gives first 2, last 3, length 2, "ab".
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool IsValidSaverName(std::string_view name) {
    return !name.empty() && !platform::HasControlCharacter(name) &&
           name.find_first_of(kSaverNameForbidden) == std::string_view::npos;
}

bool IsValidPath(std::string& path) {
    // The caller's string stays trimmed even when the check fails.
    path = TrimBlanks(path);
    return platform::CheckFolderPath(path) == platform::FolderPathProblem::None;
}

std::string DefaultInstallDir(const std::string& saverName) { return "~/.local/share/savers/" + saverName; }

std::string ProjectInstallDir(const std::string& installDir, const std::string& saverName) {
    return installDir.empty() ? DefaultInstallDir(saverName) : installDir;
}

}  // namespace wizard
