#include "tools/setup/uninstall_run.h"

#include "platform/desktop/desktop_wallpaper.h"
#include "platform/files/path_checks.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_names.h"
#include "tools/setup/install_record.h"
#include "tools/setup/install_scope.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/setup_lock.h"
#include "tools/setup/setup_run.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

// The name of the list named, or of the only one; empty with the reason in problem otherwise.
std::string ChosenSaver(const std::string& saver, std::string& problem) {
    if (!saver.empty()) {
        if (!platform::IsBareName(saver)) problem = "\"" + saver + "\" is not the name of a saver.";
        else if (!ReadInstallRecord(InstallRecordPath(saver))) problem = saver + " is not installed.";
        return problem.empty() ? saver : std::string();
    }
    const std::vector<InstallRecord> installed = OtherInstallRecords({});
    if (installed.size() == 1) return installed.front().saver;
    if (installed.empty()) {
        problem = "No saver installed by setup is found in " + InstallRecordFolder() + ".";
        return {};
    }
    problem = "Several savers are installed; name the one to remove (bins42.exe NAME):";
    for (const InstallRecord& record : installed) problem += "\n  " + record.saver;
    return {};
}

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Deepest first, so a folder's own folders go before it.
std::vector<std::string> DeepestFirst(std::vector<std::string> folders) {
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    return folders;
}

// One saver's removal. Files that other installed savers list stay for them; when the saver is
// the current screen saver, the one installed last of the others takes its place again.
class Removal {
public:
    explicit Removal(InstallRecord record) : record_(std::move(record)), scope_(ScopeOf(record_)) {
        for (InstallRecord& other : OtherInstallRecords(record_.saver)) {
            checked_.push_back(Checked(other));
            others_.emplace(other.saver, std::move(other));
        }
        std::sort(checked_.begin(), checked_.end(), [](const InstallRecord& a, const InstallRecord& b) { return a.order > b.order; });
    }

    int Run(UserDialog& dialog) {
        std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        // Installed last, its settings are the ones in place; the screen saver unless the user chose another since.
        const bool inPlace = checked_.empty() || checked_.front().order < record_.order;
        const bool current = inPlace && key && !record_.screenSaver.empty() && key->QueryText(kScreenSaverValue) == record_.screenSaver;
        for (auto file = record_.files.rbegin(); file != record_.files.rend(); ++file) RemoveFile(*file);
        if (inPlace && !checked_.empty()) Reinstate(checked_.front(), current ? &*key : nullptr);
        else if (current) key->SetText(kScreenSaverValue, record_.previousScreenSaver == record_.screenSaver ? "" : record_.previousScreenSaver);
        const bool hadBlackPicture = Exists(platform::BlackPicturePath());
        RestoreWallpaper(record_);
        if (!hadBlackPicture || checked_.empty()) fs::remove(platform::BlackPicturePath(), ignored_);

        if (!failed_.empty()) {
            WriteLists();
            dialog.Tell("These files of " + record_.saver + " could not be removed; remove them yourself:" + IndentedLines(failed_), true);
            return kStopped;
        }
        fs::remove(InstallRecordPath(record_.saver), ignored_);
        fs::remove(BackupFolder(record_.saver), ignored_);
        RemoveIdleHostAfterLastSaver();
        RemoveFolders();
        WriteLists();
        std::string text = record_.saver + " has been removed.";
        if (!changed_.empty()) text += "\nThese files changed since it was installed and were kept:" + IndentedLines(changed_);
        if (!outside_.empty())
            text += "\nIts install list also names these files, which its setup never places; they were left alone:" + IndentedLines(outside_);
        dialog.Tell(text, false);
        return kDone;
    }

private:
    void RemoveFile(const InstalledFile& file) {
        if (!InScope(scope_, file.path)) {
            if (Exists(file.path)) outside_.push_back(file.path);
            return;
        }
        if (OwnBackup(record_.saver, file.kept)) fs::remove(file.kept, ignored_);
        const auto sharer = std::find_if(checked_.begin(), checked_.end(), [&](const InstallRecord& other) { return other.Find(file.path); });
        if (sharer != checked_.end()) {
            HandOverBackup(file, sharer->saver);
            return;
        }
        if (!file.kept.empty()) return;  // another saver's file stood there, and that saver is gone
        if (Exists(file.path)) {
            if (!StillPlaced(scope_, file)) {
                changed_.push_back(file.path);
                return;
            }
            if (unlink(file.path.c_str()) != 0) {
                failed_.push_back(file.path);
                return;
            }
        }
        if (OwnBackup(record_.saver, file.backup)) MoveFile(file.backup, file.path);
    }

    // The receiver's file that this saver's setup replaced comes back when the last saver sharing
    // its place goes.
    void HandOverBackup(const InstalledFile& file, const std::string& saver) {
        if (!OwnBackup(record_.saver, file.backup)) return;
        InstallRecord& other = others_.at(saver);
        const auto listed = std::find_if(other.files.begin(), other.files.end(), [&](const InstalledFile& f) { return f.path == file.path; });
        if (listed == other.files.end() || !listed->backup.empty()) return;
        const std::string moved = NewBackupPath(saver, file.path);
        if (MoveFile(file.backup, moved)) {
            listed->backup = moved;
            changedLists_.insert(saver);
        }
    }

    // The heir's own files come back in place of this saver's, and it is the screen saver again
    // when this one was (key given).
    void Reinstate(const InstallRecord& heir, platform::RegistryKey* key) {
        const InstallScope heirScope = ScopeOf(heir);
        InstallRecord& list = others_.at(heir.saver);
        for (const InstalledFile& file : heir.files) {
            if (file.kept.empty()) continue;
            const bool whole = IsEngineSettings(heirScope, file.path) || !file.content || RegularFileContent(file.kept) == file.content;
            if (!whole || !MoveFile(file.kept, file.path)) continue;
            for (InstalledFile& listed : list.files)
                if (listed.path == file.path) listed.kept.clear();
            changedLists_.insert(heir.saver);
        }
        // A list of an older setup kept no settings of its own: they show its pictures at least.
        if (!heirScope.app.empty())
            platform::WriteProfileString(kSettingsSection, "ImgDir", heirScope.app + "/", heirScope.windows + "/" + kSettingsFile);
        if (key) key->SetText(kScreenSaverValue, heir.screenSaver);
    }

    // The folders the setup made, once empty; one still holding another saver's files is that
    // saver's to remove.
    void RemoveFolders() {
        std::vector<std::string> made = record_.folders;
        std::erase_if(made, [&](const std::string& folder) { return !OnTheWay(scope_, folder); });
        std::vector<std::string> left;
        for (const std::string& folder : DeepestFirst(made)) {
            fs::remove(folder, ignored_);
            if (Exists(folder)) left.push_back(folder);
        }
        if (checked_.empty()) {
            fs::remove(InstallRecordFolder(), ignored_);
            return;
        }
        std::vector<std::string>& heirs = others_.at(checked_.front().saver).folders;
        for (const std::string& folder : left)
            if (std::find(heirs.begin(), heirs.end(), folder) == heirs.end()) {
                heirs.push_back(folder);
                changedLists_.insert(checked_.front().saver);
            }
    }

    void WriteLists() {
        for (const std::string& saver : changedLists_) WriteInstallRecord(InstallRecordPath(saver), others_.at(saver));
    }

    InstallRecord record_;
    InstallScope scope_;
    std::map<std::string, InstallRecord> others_;  // as read, to be written back
    std::vector<InstallRecord> checked_;           // checked, installed last first
    std::set<std::string> changedLists_;
    std::vector<std::string> failed_, changed_, outside_;
    std::error_code ignored_;
};

}  // namespace

int RunUninstall(const std::string& saver, UserDialog& dialog) {
    std::string problem;
    const std::string chosen = ChosenSaver(saver, problem);
    if (chosen.empty()) {
        dialog.Tell(problem, true);
        return kStopped;
    }
    if (!dialog.Confirm("Remove " + chosen + " and the files it installed?")) {
        dialog.Tell("Nothing was removed.", false);
        return kStopped;
    }
    const std::optional<SetupLock> lock = SetupLock::Take();
    if (!lock) {
        dialog.Tell(AnotherSetupRuns(), true);
        return kStopped;
    }
    std::optional<InstallRecord> record = ReadInstallRecord(InstallRecordPath(chosen));
    if (!record) {
        dialog.Tell(chosen + " is not installed.", true);
        return kStopped;
    }
    return Removal(std::move(*record)).Run(dialog);
}

}  // namespace setup
