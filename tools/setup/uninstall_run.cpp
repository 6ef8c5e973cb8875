#include "tools/setup/uninstall_run.h"

#include "platform/desktop/desktop_wallpaper.h"
#include "platform/files/path_checks.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "tools/setup/idle_host_setup.h"
#include "tools/setup/install_names.h"
#include "tools/setup/install_record.h"
#include "tools/setup/install_scope.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/run_journal.h"
#include "tools/setup/run_recovery.h"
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
        else if (!ReadInstallRecord(InstallRecordPath(saver)) && !ReadUnfinishedRun(saver)) problem = saver + " is not installed.";
        return problem.empty() ? saver : std::string();
    }
    std::set<std::string> installed;
    for (const InstallRecord& record : OtherInstallRecords({})) installed.insert(record.saver);
    for (const std::string& unfinished : SaversWithJournals()) installed.insert(unfinished);
    if (installed.size() == 1) return *installed.begin();
    if (installed.empty()) {
        problem = "No saver installed by setup is found in " + InstallRecordFolder() + ".";
        return {};
    }
    problem = "Several savers are installed; name the one to remove (bins42.exe NAME):";
    for (const std::string& name : installed) problem += "\n  " + name;
    return {};
}

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The names in folder, hidden ones too; none for a folder that is not there.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Deepest first, so a folder's own folders go before it.
std::vector<std::string> DeepestFirst(std::vector<std::string> folders) {
    std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) {
        return std::count(a.begin(), a.end(), '/') > std::count(b.begin(), b.end(), '/');
    });
    return folders;
}

// The end of saver's removal once its list is gone: the screen-saver host goes with the last
// saver, the journal goes, then the folders that held only the list and the journal.
void EndRemoval(const std::string& saver, const std::vector<JournalStep>& steps, const InstallScope& scope) {
    for (const std::string& written : {InstallRecordPath(saver), platform::RegistryStorePath()}) platform::RemoveStaleTemporaries(written);
    std::vector<std::string> made;
    for (const JournalStep& step : steps) {
        if (step.kind == JournalStep::Kind::Folder && OnTheWay(scope, step.target)) made.push_back(step.target);
        const std::optional<FileContent> content = ParseContentText(step.content);
        if (step.kind == JournalStep::Kind::Place && content && StillPlaced(scope, {step.target, content, {}, {}})) unlink(step.target.c_str());
    }
    RemoveIdleHostAfterLastSaver();
    RemoveJournal(saver);
    RemoveEmptyFolder(BackupFolder(saver));
    RemoveEmptyFolder(InstallRecordFolder());
    for (const std::string& folder : DeepestFirst(made)) RemoveEmptyFolder(folder);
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

    // The removal, each step of it such that a run cut short is finished by running it again: the
    // list and the uninstaller go last, and the journal says a removal is under way until then.
    int Run(UserDialog& dialog) {
        std::string error;
        std::optional<RunJournal> journal = RunJournal::Begin(record_.saver, record_.appFolder, RunJournal::Run::Removal, error);
        for (const std::string& folder : record_.folders)
            if (journal && !journal->Note({JournalStep::Kind::Folder, folder, {}, {}, {}, {}})) journal.reset();
        if (!journal) {
            dialog.Tell("Nothing of " + record_.saver + " was removed: " + (error.empty() ? "its journal cannot be written" : error) + ".", true);
            return kStopped;
        }
        std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        // Installed last, its settings are the ones in place; the screen saver unless the user chose another since.
        const bool inPlace = checked_.empty() || checked_.front().order < record_.order;
        const bool current = inPlace && key && !record_.screenSaver.empty() && key->QueryText(kScreenSaverValue) == record_.screenSaver;
        const InstalledFile* uninstaller = nullptr;
        for (auto file = record_.files.rbegin(); file != record_.files.rend(); ++file) {
            if (file->path == scope_.windows + "/" + kUninstallerName) uninstaller = &*file;
            else RemoveFile(*file);
        }
        if (inPlace && !checked_.empty()) Reinstate(checked_.front(), current ? &*key : nullptr);
        else if (current) key->SetText(kScreenSaverValue, record_.previousScreenSaver == record_.screenSaver ? "" : record_.previousScreenSaver);
        const bool hadBlackPicture = Exists(platform::BlackPicturePath());
        RestoreWallpaper(record_);
        if (!hadBlackPicture || checked_.empty()) fs::remove(platform::BlackPicturePath(), ignored_);
        RemoveFolders();
        WriteLists();

        if (!failed_.empty() || !notPutBack_.empty()) {
            journal->Close();
            std::string text;
            if (!failed_.empty()) text = "These files of " + record_.saver + " could not be removed; remove them yourself:" + IndentedLines(failed_);
            if (!notPutBack_.empty())
                text += std::string(text.empty() ? "" : "\n") + "These files that " + record_.saver +
                        " had replaced could not be put back; they are kept here:" + IndentedLines(notPutBack_);
            dialog.Tell(text, true);
            return kStopped;
        }
        // The uninstaller goes after the list, noted first: a removal cut short between the two is
        // finished from the journal.
        const bool shared = uninstaller && std::any_of(checked_.begin(), checked_.end(), [&](const InstallRecord& o) { return o.Find(uninstaller->path); });
        if (uninstaller && !shared && uninstaller->content &&
            !journal->Note({JournalStep::Kind::Place, uninstaller->path, {}, {}, ContentText(*uninstaller->content), {}}, true)) {
            dialog.Tell("Nothing more of " + record_.saver + " was removed: its journal cannot be written.", true);
            return kStopped;
        }
        fs::remove(InstallRecordPath(record_.saver), ignored_);
        if (uninstaller) RemoveFile(*uninstaller);
        EndRemoval(record_.saver, journal->Steps(), scope_);
        return Report(dialog);
    }

private:
    void RemoveFile(const InstalledFile& file) {
        if (!InScope(scope_, file.path)) {
            if (Exists(file.path)) outside_.push_back(file.path);
            return;
        }
        platform::RemoveStaleTemporaries(file.path);
        const bool keptAside = OwnBackup(record_.saver, file.kept);
        if (keptAside) fs::remove(file.kept, ignored_);
        const auto sharer = std::find_if(checked_.begin(), checked_.end(), [&](const InstallRecord& other) { return other.Find(file.path); });
        if (sharer != checked_.end()) {
            HandOverBackup(file, sharer->saver);
            return;
        }
        if (keptAside) return;  // another saver's file stood there, and that saver is gone
        // A backup already gone back to its place is the receiver's file, put back by a removal cut short.
        if (!file.backup.empty() && !Exists(file.backup)) return;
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
        if (OwnBackup(record_.saver, file.backup) && !MoveFile(file.backup, file.path)) notPutBack_.push_back(file.backup);
    }

    // The receiver's file that this saver's setup replaced comes back when the last saver sharing
    // its place goes.
    void HandOverBackup(const InstalledFile& file, const std::string& saver) {
        if (!OwnBackup(record_.saver, file.backup)) return;
        InstallRecord& other = others_.at(saver);
        const auto listed = std::find_if(other.files.begin(), other.files.end(), [&](const InstalledFile& f) { return f.path == file.path; });
        if (listed == other.files.end() || OwnBackup(saver, listed->backup)) return;
        // The other list names the backup before it moves, so that a removal cut short loses none.
        listed->backup = NewBackupPath(saver, file.path);
        if (WriteInstallRecord(InstallRecordPath(saver), other)) MoveFile(file.backup, listed->backup);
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
        for (const std::string& folder : DeepestFirst(made))
            if (!RemoveEmptyFolder(folder) && Exists(folder)) left.push_back(folder);
        if (checked_.empty()) return;
        std::vector<std::string>& heirs = others_.at(checked_.front().saver).folders;
        for (const std::string& folder : left)
            if (std::find(heirs.begin(), heirs.end(), folder) == heirs.end()) {
                heirs.push_back(folder);
                changedLists_.insert(checked_.front().saver);
            }
    }

    // What the removal kept, and where; done only when nothing of the saver stays.
    int Report(UserDialog& dialog) const {
        std::string kept;
        if (!changed_.empty()) kept += "\nThese files changed since it was installed and were kept:" + IndentedLines(changed_);
        if (!outside_.empty())
            kept += "\nIts install list also names these files, which its setup never places; they were left alone:" + IndentedLines(outside_);
        std::vector<std::string> left;
        // An installation folder the setup made holds nothing of the receiver's from before.
        std::vector<std::string> folders{scope_.app};
        folders.insert(folders.end(), scope_.earlierApps.begin(), scope_.earlierApps.end());
        for (const std::string& folder : folders) {
            const bool made = std::find(record_.folders.begin(), record_.folders.end(), folder) != record_.folders.end();
            const std::vector<std::string> names = made ? FolderEntries(folder) : std::vector<std::string>{};
            if (names.empty()) continue;
            kept += "\nThese files, which its setup did not place, stay in " + folder + ":" + IndentedLines(names);
            left.insert(left.end(), names.begin(), names.end());
        }
        const bool whole = changed_.empty() && left.empty();
        dialog.Tell(record_.saver + (whole && outside_.empty() ? " has been removed." : " has been removed, but for what is named here.") + kept, !whole);
        return whole ? kDone : kIncomplete;
    }

    void WriteLists() {
        for (const std::string& saver : changedLists_) WriteInstallRecord(InstallRecordPath(saver), others_.at(saver));
    }

    InstallRecord record_;
    InstallScope scope_;
    std::map<std::string, InstallRecord> others_;  // as read, to be written back
    std::vector<InstallRecord> checked_;           // checked, installed last first
    std::set<std::string> changedLists_;
    std::vector<std::string> failed_, changed_, outside_, notPutBack_;
    std::error_code ignored_;
};

}  // namespace

bool FinishRemoval(const std::string& saver, UserDialog& talk) {
    if (std::optional<InstallRecord> record = ReadInstallRecord(InstallRecordPath(saver)))
        return Removal(std::move(*record)).Run(talk) != kStopped;
    if (const std::optional<UnfinishedRun> run = ReadUnfinishedRun(saver)) {
        InstallRecord scoped;
        scoped.saver = saver;
        scoped.appFolder = run->appFolder;
        EndRemoval(saver, run->steps, ScopeOf(scoped));
    }
    return true;
}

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
    RecoverUnfinishedRuns(dialog, chosen);
    const std::optional<UnfinishedRun> unfinished = ReadUnfinishedRun(chosen);
    if (unfinished && unfinished->run == RunJournal::Run::Setup) {
        if (const std::vector<std::string> left = UndoSetup(*unfinished); !left.empty()) {
            dialog.Tell("The setup of " + chosen + " that was cut short has been undone, but:" + IndentedLines(left), true);
            return kIncomplete;
        }
    }
    if (std::optional<InstallRecord> record = ReadInstallRecord(InstallRecordPath(chosen))) return Removal(std::move(*record)).Run(dialog);
    if (!unfinished) {
        dialog.Tell(chosen + " is not installed.", true);
        return kStopped;
    }
    FinishRemoval(chosen, dialog);
    dialog.Tell(chosen + " has been removed.", false);
    return kDone;
}

}  // namespace setup
