#include "tools/setup/uninstall_run.h"

#include "platform/files/folder_listing.h"
#include "platform/files/path_checks.h"
#include "platform/files/registry_store.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_record.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/setup_run.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kScreenSaverValue = "SCRNSAVE.EXE";

// The list named, or the only one; empty with the reason in problem otherwise.
std::string ChosenList(const std::string& saver, std::string& problem) {
    if (!saver.empty()) {
        if (!platform::IsBareName(saver)) problem = "\"" + saver + "\" is not the name of a saver.";
        else if (!ReadInstallRecord(InstallRecordPath(saver))) problem = saver + " is not installed.";
        return problem.empty() ? InstallRecordPath(saver) : std::string();
    }
    const std::vector<InstallRecord> installed = OtherInstallRecords({});
    if (installed.size() == 1) return InstallRecordPath(installed.front().saver);
    if (installed.empty()) {
        problem = "No saver installed by setup is found in " + InstallRecordFolder() + ".";
        return {};
    }
    problem = "Several savers are installed; name the one to remove (bins42.exe NAME):";
    for (const InstallRecord& record : installed) problem += "\n  " + record.saver;
    return {};
}

// The replaced file goes back, and back onto the list of the saver it belonged to.
void RestoreBackup(const InstalledFile& file) {
    std::error_code error;
    if (file.backup.empty() || !fs::exists(fs::symlink_status(file.backup, error))) return;
    if (!MoveFile(file.backup, file.path) || file.previousOwner.empty()) return;
    std::optional<InstallRecord> owner = ReadInstallRecord(InstallRecordPath(file.previousOwner));
    if (!owner || owner->Find(file.path)) return;
    owner->files.push_back({file.path, {}, {}});
    WriteInstallRecord(InstallRecordPath(file.previousOwner), *owner);
}

}  // namespace

int RunUninstall(const std::string& saver, UserDialog& dialog) {
    std::string problem;
    const std::string listPath = ChosenList(saver, problem);
    if (listPath.empty()) {
        dialog.Tell(problem, true);
        return kStopped;
    }
    const InstallRecord record = *ReadInstallRecord(listPath);
    std::vector<std::string> left;
    for (auto file = record.files.rbegin(); file != record.files.rend(); ++file) {
        struct stat info {};
        if (lstat(file->path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && unlink(file->path.c_str()) != 0)
            left.push_back(file->path);
        else
            RestoreBackup(*file);
    }
    if (std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        key && key->QueryText(kScreenSaverValue) == record.screenSaver)
        key->SetText(kScreenSaverValue, record.previousScreenSaver);
    RestoreWallpaper(record);

    if (!left.empty()) {
        dialog.Tell("These files of " + record.saver + " could not be removed; remove them yourself:" +
                        IndentedLines(left),
                    true);
        return kStopped;
    }
    std::error_code ignored;
    fs::remove(listPath, ignored);
    RemoveIdleHostAfterLastSaver();
    fs::remove(BackupFolder(record.saver), ignored);
    fs::remove(InstallRecordFolder(), ignored);  // only when no other saver's list is there
    for (auto folder = record.folders.rbegin(); folder != record.folders.rend(); ++folder) fs::remove(*folder, ignored);
    dialog.Tell(record.saver + " has been removed.", false);
    return kDone;
}

}  // namespace setup
