/*
 * Checks and builds installation folder names. The folder text is checked against the platform's
 * path rules, its place against the Windows folder, and the owner and write bits of the folder and
 * every folder above it. ExpandHome turns a leading "~" into the home folder, which the "~/"-based
 * answer of DefaultInstallFolder needs.
 */
#include "tools/setup/install_names.h"

#include "platform/files/home_folder.h"
#include "platform/files/path_checks.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

std::string InstallFolderProblem(std::string_view text) {
    using platform::FolderPathProblem;
    switch (platform::CheckFolderPath(text)) {
        case FolderPathProblem::None: return {};
        case FolderPathProblem::Empty: return "no folder is given";
        case FolderPathProblem::TooLong: return "the folder name is longer than 255 bytes";
        case FolderPathProblem::ControlCharacter: return "the folder name holds a control character";
        case FolderPathProblem::Wildcard: return "the folder name holds a \"*\" or \"?\"";
        case FolderPathProblem::NotFull: return "the folder must be a full path";
        case FolderPathProblem::DotPart: return "the folder name holds a \".\" or \"..\" part";
        case FolderPathProblem::EmptyPart: return "the folder name holds an empty part (\"//\")";
    }
    // Reached only for a value outside the listed problems.
    return {};
}

std::string InstallPlaceProblem(const std::string& folder, const std::string& windowsFolder) {
    namespace fs = std::filesystem;
    // Both as written and with links resolved, so neither spelling nor a link hides the overlap.
    const auto overlap = [](const fs::path& a, const fs::path& b) {
        const auto within = [](const fs::path& inner, const fs::path& outer) {
            const fs::path relative = inner.lexically_relative(outer);
            // Equal paths give ".", which counts as within, and paths on different roots give an
            // empty path; e.g. /w/sub against /w gives "sub", so it lies in /w.
            return !relative.empty() && *relative.begin() != "..";
        };
        return within(a, b) || within(b, a);
    };
    std::error_code error;
    const fs::path app = fs::path(folder).lexically_normal(), windows = fs::path(windowsFolder).lexically_normal();
    if (overlap(app, windows) || overlap(fs::weakly_canonical(app, error), fs::weakly_canonical(windows, error)))
        return "it is, holds or lies in the Windows folder " + windowsFolder;
    return {};
}

std::string OthersMayWriteProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    // Walks from the folder up to the root; parts that do not exist yet fail stat and are skipped,
    // so a folder still to be made passes.
    for (fs::path path = fs::path(folder).lexically_normal();; path = path.parent_path()) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0) {
            // Group write counts only when the group is not this process's group.
            const bool othersWrite = (info.st_mode & S_IWOTH) || ((info.st_mode & S_IWGRP) && info.st_gid != getgid());
            if (info.st_uid != getuid() && info.st_uid != 0) return "the folder " + path.string() + " belongs to another user";
            // E.g. /tmp, with mode 1777 and owned by root, passes because of its sticky bit.
            if (othersWrite && !(info.st_mode & S_ISVTX)) return "other users may write into the folder " + path.string();
        }
        // The root is its own parent, and a relative path ends once it becomes empty.
        if (path == path.parent_path() || path.empty()) return {};
    }
}

std::string ExpandHome(std::string_view text) {
    if (text == "~") return platform::HomeFolder();
    if (text.starts_with("~/")) {
        std::string home = platform::HomeFolder();
        // E.g. home "/home/u/" and "~/x" give "/home/u/x"; home "/" gives "/x", not "//x".
        if (home.size() > 1 && home.back() == '/') home.pop_back();
        return (home == "/" ? "" : home) + std::string(text.substr(1));
    }
    return std::string(text);
}

std::string DefaultInstallFolder(const std::string& saverName) { return "~/.local/share/savers/" + saverName; }

}  // namespace setup
