/*
 * Brings unfinished runs back to a whole state. For each saver with a journal, a removal is
 * finished through FinishRemoval. A setup is undone by UndoneSetup, which loads the saver's
 * install list from before the run and works out the run's scope. Unless the run committed, it
 * reverses the steps last first and collects a line for each thing it could not put back.
 * UndoSetup then clears stale temporaries and, only when nothing is left, removes the journal and
 * the empty folders.
 */
#include "tools/setup/run_recovery.h"

#include "platform/files/path_checks.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "tools/setup/install_names.h"
#include "tools/setup/install_record.h"
#include "tools/setup/install_scope.h"
#include "tools/setup/package_wallpaper.h"
#include "tools/setup/placed_files.h"
#include "tools/setup/uninstall_run.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

// symlink_status counts a dangling link as present; an error counts as absent.
bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The list as it was before the run, as the steps leave it.
class UndoneSetup {
public:
    // When no list can be read, before_ stays empty, so no file can be found in it and no list is
    // rewritten. The scope needs only the saver and appFolder.
    explicit UndoneSetup(const UnfinishedRun& run) : run_(run) {
        if (std::optional<InstallRecord> list = ReadInstallRecord(InstallRecordPath(run.saver))) before_ = std::move(*list);
        InstallRecord scoped;
        scoped.saver = run.saver;
        scoped.appFolder = run.appFolder;
        scope_ = ScopeOf(scoped);
    }

    std::vector<std::string> Undo() {
        // A committed run is left as it is and reports nothing, so UndoSetup just removes its
        // journal.
        if (Committed()) return {};
        // Last first, so that for Folder, Staging, Place the placed file goes first, then the
        // staging folder, and then the made folder, which is empty by then.
        for (auto step = run_.steps.rbegin(); step != run_.steps.rend(); ++step) Undo(*step);
        // The list is rewritten only when a file it had before now holds new bytes.
        if (before_ && listChanged_ && !WriteInstallRecord(InstallRecordPath(run_.saver), *before_))
            left_.push_back("the install list " + InstallRecordPath(run_.saver) + " could not be brought up to date");
        return left_;
    }

private:
    // The run wrote its new list whole: its work is done.
    bool Committed() const {
        // The run counts as committed only when the list on disk holds exactly the content its
        // last Commit step announced. A Commit noted but not yet written is undone like any other
        // run.
        const auto commit = std::find_if(run_.steps.rbegin(), run_.steps.rend(), [](const JournalStep& s) { return s.kind == JournalStep::Kind::Commit; });
        if (commit == run_.steps.rend()) return false;
        const std::optional<FileContent> list = RegularFileContent(InstallRecordPath(run_.saver));
        return list && ContentText(*list) == commit->content;
    }

    // Entries with a kept backup are treated as unlisted.
    InstalledFile* Listed(const std::string& path) {
        if (!before_) return nullptr;
        const auto found = std::find_if(before_->files.begin(), before_->files.end(), [&](const InstalledFile& f) { return f.path == path; });
        return found == before_->files.end() || !found->kept.empty() ? nullptr : &*found;
    }

    void Undo(const JournalStep& step) {
        // A write or a move across file systems cut short leaves its temporary beside its target.
        const bool moves = step.kind == JournalStep::Kind::Place || step.kind == JournalStep::Kind::Backup || step.kind == JournalStep::Kind::Keep;
        // Temporaries are cleared only beside in-scope targets.
        if (moves && InScope(scope_, step.target)) platform::RemoveStaleTemporaries(step.target);
        const std::string backups = BackupFolder(step.kind == JournalStep::Kind::Keep ? step.owner : run_.saver);
        // A Keep's aside lies in the owner's backup folder and other steps' asides in this
        // saver's. Temporaries beside an aside are cleared only when the aside sits directly in
        // that folder.
        if (moves && !step.aside.empty() && fs::path(step.aside).parent_path() == fs::path(backups)) platform::RemoveStaleTemporaries(step.aside);
        switch (step.kind) {
            case JournalStep::Kind::Place: UndoPlace(step); break;
            // PutBack moves the aside only when OwnBackup holds for it.
            case JournalStep::Kind::Backup: PutBack(step.target, step.aside, OwnBackup(run_.saver, step.aside)); break;
            case JournalStep::Kind::Keep: UndoKeep(step); break;
            case JournalStep::Kind::Staging:
                // A staging folder is cleared only when OnTheWay accepts its folder for this
                // scope, and only if its making process is gone.
                if (OnTheWay(scope_, step.target)) RemoveDeadStaging({step.target});
                break;
            case JournalStep::Kind::Folder:
                // The same OnTheWay check applies; a folder that still holds anything stays.
                if (OnTheWay(scope_, step.target)) RemoveEmptyFolder(step.target);
                break;
            case JournalStep::Kind::ScreenSaver: {
                std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
                // The screen saver goes back only while the store still holds the value this run
                // set.
                if (key && key->QueryText(kScreenSaverValue) == step.target) key->SetText(kScreenSaverValue, step.aside);
                break;
            }
            case JournalStep::Kind::Wallpaper: {
                // The step's fields are mapped back in the order InstallChosenWallpaper noted
                // them, so RestoreWallpaper keeps its own check that the picture is still shown.
                InstallRecord wallpaper;
                wallpaper.wallpaper = step.target;
                wallpaper.previousWallpaper = step.aside;
                wallpaper.previousTileWallpaper = step.owner;
                wallpaper.previousWallpaperStyle = step.content;
                wallpaper.previousDesktopWallpaper = step.more;
                RestoreWallpaper(wallpaper);
                break;
            }
            // A Commit step has nothing of its own to undo; Committed has already judged it.
            case JournalStep::Kind::Commit: break;
        }
    }

    // The receiver's file moved aside for target has already gone back to its place.
    bool BackupPutBack(const std::string& target) const {
        // A Backup of target whose aside no longer exists means the earlier file has gone back, or
        // never left, so target is not this run's file.
        return std::any_of(run_.steps.begin(), run_.steps.end(), [&](const JournalStep& s) {
            return s.kind == JournalStep::Kind::Backup && s.target == target && !Exists(s.aside);
        });
    }

    // A file the saver had before the run stays, now with the bytes this run placed; one another
    // saver shares with it stays that saver's.
    void UndoPlace(const JournalStep& step) {
        // A file whose bytes another saver's file also holds stays that saver's, and a file whose
        // backup came back is not removed.
        if (!step.owner.empty() || BackupPutBack(step.target)) return;
        if (!InScope(scope_, step.target) || !IsRegularFile(step.target)) return;
        const std::optional<FileContent> now = RegularFileContent(step.target);
        // The file counts as placed when it still holds the noted bytes; an engine settings file
        // counts as placed whatever it holds.
        const bool placed = now && (ContentText(*now) == step.content || IsEngineSettings(scope_, step.target));
        if (!placed) return;
        // A file listed before the run stays, and its list entry takes the bytes it holds now.
        if (InstalledFile* listed = Listed(step.target)) {
            listed->content = now;
            listChanged_ = true;
            return;
        }
        // A failed removal is reported and left for the next run.
        if (unlink(step.target.c_str()) != 0) left_.push_back(step.target + " could not be removed");
    }

    void UndoKeep(const JournalStep& step) {
        // The owner's list is changed only after its file really came back; its entries whose kept
        // value is this aside lose it.
        if (!platform::IsBareName(step.owner) || !PutBack(step.target, step.aside, OwnBackup(step.owner, step.aside))) return;
        std::optional<InstallRecord> owner = ReadInstallRecord(InstallRecordPath(step.owner));
        if (!owner) return;
        for (InstalledFile& file : owner->files)
            if (file.path == step.target && file.kept == step.aside) file.kept.clear();
        // A failed write of the owner's list is not reported.
        WriteInstallRecord(InstallRecordPath(step.owner), *owner);
    }

    // The file moved aside comes back to its own name, unless something else stands there now.
    bool PutBack(const std::string& target, const std::string& aside, bool ours) {
        // A backup this run does not own, or a target outside the scope, is left without a line.
        if (!ours || !InScope(scope_, target)) return false;
        if (Exists(target)) {
            left_.push_back("the file that was at " + target + " is kept at " + aside);
            return false;
        }
        // A failed move keeps the aside and reports it, like an occupied target.
        if (MoveFile(aside, target)) return true;
        left_.push_back("the file that was at " + target + " is kept at " + aside);
        return false;
    }

    const UnfinishedRun& run_;
    std::optional<InstallRecord> before_;
    InstallScope scope_;
    bool listChanged_ = false;
    std::vector<std::string> left_;
};

}  // namespace

std::vector<std::string> UndoSetup(const UnfinishedRun& run) {
    std::vector<std::string> left = UndoneSetup(run).Undo();
    // Stale temporaries beside the install list and the registry store are cleared in every case,
    // even after a commit.
    for (const std::string& list : {InstallRecordPath(run.saver), platform::RegistryStorePath()}) platform::RemoveStaleTemporaries(list);
    // What could not be put back is tried again, and said again, by the next run.
    if (!left.empty()) return left;
    RemoveJournal(run.saver);
    // These go only when empty; rmdir leaves a folder that still holds anything.
    RemoveEmptyFolder(BackupFolder(run.saver));
    RemoveEmptyFolder(InstallRecordFolder());
    return left;
}

bool RecoverUnfinishedRuns(UserDialog& talk, const std::string& except) {
    bool whole = true;
    for (const std::string& saver : SaversWithJournals()) {
        // The except saver and any journal name that is not a bare name are passed over.
        if (saver == except || !platform::IsBareName(saver)) continue;
        const std::optional<UnfinishedRun> run = ReadUnfinishedRun(saver);
        if (!run) continue;
        if (run->run == RunJournal::Run::Removal) {
            // FinishRemoval runs before the && test, so it is called even after an earlier
            // failure.
            whole = FinishRemoval(saver, talk) && whole;
            continue;
        }
        const std::vector<std::string> left = UndoSetup(*run);
        // A setup undone whole tells the user nothing.
        if (left.empty()) continue;
        whole = false;
        talk.Tell("An earlier setup of " + saver + " was cut short and has been undone, but:" + IndentedLines(left), true);
    }
    return whole;
}

}  // namespace setup
