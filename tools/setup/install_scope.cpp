/*
 * Decides which entries of an install list still belong to its saver. It resolves, with realpath,
 * the folder each path sits directly in, and compares that with the resolved folders of an
 * InstallScope. ScopeOf builds the scope from the list's installation folders, keeping those that
 * pass the install checks, plus this user's menu, desktop and autostart folders. InScope,
 * StillPlaced, OwnBackup and OnTheWay each test one kind of entry. Checked applies them to a whole
 * record and drops the files, backups, kept copies and folders that fail.
 */
#include "tools/setup/install_scope.h"

#include "platform/files/registry_store.h"
#include "platform/files/windows_folder.h"
#include "tools/idlehost/host_files.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/install_names.h"
#include "tools/setup/menu_folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <strings.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

// What the setups of every saver put into the Windows folder.
constexpr const char* kEngineFiles[] = {"glowmar", "ssicon.xpm", "GLOWMAR.INI", "glowmar.lir", "bins42.exe", "vexorin.exe"};

// The folder with every link resolved; empty when it does not exist.
std::string Resolved(const std::string& folder) {
    // An empty folder must not reach realpath, which would fail on it anyway; returning early
    // keeps the empty-means-absent rule plain.
    if (folder.empty()) return {};
    // realpath with a null buffer allocates the result, and std::free releases it; a failure, such
    // as a missing folder, yields null and so an empty string.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(folder.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// The folder that path lies directly in, resolved; empty for a path that is not full and plain.
std::string ResolvedParent(const std::string& path) {
    const fs::path written(path);
    // Only an absolute, already normal path with a final name passes: "/a/./b", "/a/b/" and "a/b"
    // all give empty. Only the parent is resolved, so a link named by the path itself is never
    // followed.
    if (!written.is_absolute() || written.lexically_normal() != written || !written.has_filename()) return {};
    const std::string name = written.filename().string();
    if (name == "." || name == "..") return {};
    return Resolved(written.parent_path().string());
}

// parent must already be resolved; folder is resolved here, so a folder that does not exist never
// matches.
bool IsIn(const std::string& parent, const std::string& folder) {
    const std::string resolved = Resolved(folder);
    return !resolved.empty() && resolved == parent;
}

// Purely lexical: "/home/u/.local" within "/home/u" gives relative ".local", so true; equal paths
// give "." and count as within; paths with no common root give an empty relative and so false.
bool Within(const fs::path& inner, const fs::path& outer) {
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// parent (resolved) is the installation folder or one an earlier setup installed into.
bool InAppFolder(const InstallScope& scope, const std::string& parent) {
    return IsIn(parent, scope.app) || std::any_of(scope.earlierApps.begin(), scope.earlierApps.end(), [&](const std::string& f) { return IsIn(parent, f); });
}

}  // namespace

InstallScope ScopeOf(const InstallRecord& record) {
    InstallScope scope;
    scope.saver = record.saver;
    scope.windows = platform::WindowsFolderPath();
    // A folder counts only if it is absolute and both install checks report no problem, so an
    // edited list cannot widen the scope to an arbitrary folder.
    const auto takes = [&](const std::string& folder) {
        return !folder.empty() && fs::path(folder).is_absolute() && InstallFolderProblem(folder).empty() &&
               InstallPlaceProblem(folder, scope.windows).empty();
    };
    if (takes(record.appFolder)) scope.app = record.appFolder;
    for (const std::string& earlier : record.earlierAppFolders)
        if (takes(earlier)) scope.earlierApps.push_back(earlier);
    const MenuFolders menus = UserMenuFolders();
    scope.entryFolders = {menus.applications, menus.directories, menus.mergedMenus, DesktopFolder(), idlehost::AutostartFolder()};
    return scope;
}

// Inside the Windows folder anything but the registry store counts, and that test compares file
// names only. Elsewhere the parent must be an installation folder or one of the entry folders.
bool InScope(const InstallScope& scope, const std::string& path) {
    const std::string parent = ResolvedParent(path);
    if (parent.empty()) return false;
    if (IsIn(parent, scope.windows)) {
        const std::string store = platform::RegistryStorePath();
        return fs::path(path).filename() != fs::path(store).filename();
    }
    if (InAppFolder(scope, parent)) return true;
    return std::any_of(scope.entryFolders.begin(), scope.entryFolders.end(), [&](const std::string& f) { return IsIn(parent, f); });
}

bool IsEngineSettings(const InstallScope& scope, const std::string& path) {
    const std::string parent = ResolvedParent(path);
    // Matches kSettingsFile regardless of letter case, and only directly in the Windows folder.
    return !parent.empty() && IsIn(parent, scope.windows) && strcasecmp(fs::path(path).filename().c_str(), kSettingsFile) == 0;
}

// The checks run in order: the settings file always passes, a recorded content must match byte for
// byte, and without content the name must be an engine file in the Windows folder (exact case) or
// start with the saver's menu id outside the installation folders.
bool StillPlaced(const InstallScope& scope, const InstalledFile& file) {
    if (!InScope(scope, file.path) || !IsRegularFile(file.path)) return false;
    if (IsEngineSettings(scope, file.path)) return true;
    if (file.content) return RegularFileContent(file.path) == file.content;
    const std::string parent = ResolvedParent(file.path), name = fs::path(file.path).filename().string();
    if (IsIn(parent, scope.windows))
        return std::any_of(std::begin(kEngineFiles), std::end(kEngineFiles), [&](const char* engine) { return name == engine; });
    return !InAppFolder(scope, parent) && name.starts_with(MenuId(scope.saver));
}

bool OwnBackup(const std::string& saver, const std::string& path) {
    const std::string parent = ResolvedParent(path);
    std::error_code error;
    // An empty path fails at ResolvedParent. symlink_status makes a kept link count as present
    // without following it.
    return !parent.empty() && IsIn(parent, BackupFolder(saver)) && fs::exists(fs::symlink_status(path, error));
}

bool OnTheWay(const InstallScope& scope, const std::string& folder) {
    const fs::path written(folder);
    if (!written.is_absolute() || written.lexically_normal() != written) return false;
    // The home folder and those holding it are never a setup's to remove, empty or not.
    if (Within(fs::path(ExpandHome("~")).lexically_normal(), written)) return false;
    std::vector<std::string> places = scope.entryFolders;
    places.insert(places.end(), {scope.windows, InstallRecordFolder(), BackupFolder(scope.saver)});
    if (!scope.app.empty()) places.push_back(scope.app);
    places.insert(places.end(), scope.earlierApps.begin(), scope.earlierApps.end());
    // Keeps folder when it is one of the places or above one: with app "/opt/s/app", folder
    // "/opt/s" passes.
    return std::any_of(places.begin(), places.end(), [&](const std::string& place) { return Within(fs::path(place), written); });
}

// Backups and kept copies outside the saver's own backup folder are cleared before the file tests,
// so the second test below relies only on a verified kept copy. The list's other fields are copied
// unchecked.
InstallRecord Checked(const InstallRecord& record) {
    const InstallScope scope = ScopeOf(record);
    InstallRecord checked = record;
    checked.files.clear();
    for (InstalledFile file : record.files) {
        if (!OwnBackup(record.saver, file.backup)) file.backup.clear();
        if (!OwnBackup(record.saver, file.kept)) file.kept.clear();
        // A file another saver's stands in place of is still this saver's while it keeps its own.
        if (StillPlaced(scope, file) || (!file.kept.empty() && InScope(scope, file.path))) checked.files.push_back(std::move(file));
    }
    std::erase_if(checked.folders, [&](const std::string& folder) { return !OnTheWay(scope, folder); });
    return checked;
}

}  // namespace setup
