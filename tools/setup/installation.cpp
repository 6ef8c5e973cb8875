/*
 * Carries one run of a saver's setup. The constructor reads every other saver's list and this
 * saver's earlier list, each cut down by Checked, and gives this run an order one above the
 * highest seen. Conflicts reports existing targets that are neither this saver's nor identical to
 * what would be placed. Place stages each planned file, fills it and hands it to PutInPlace, which
 * moves a standing file aside before renaming the staged one over it. Each change is noted in the
 * journal first, and Commit writes the list last.
 */
#include "tools/setup/installation.h"

#include "platform/files/whole_file.h"
#include "tools/setup/install_scope.h"
#include "tools/setup/placed_files.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace setup {

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    // lstat does not follow links, so a dangling link at the path counts as existing.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::optional<FileContent> StagedContent(const std::string& staged, std::string& error) {
    std::optional<FileContent> content = RegularFileContent(staged);
    if (!content) error = "cannot read back " + staged;
    return content;
}

InstalledFile* Listed(InstallRecord& record, const std::string& path) {
    const auto found = std::find_if(record.files.begin(), record.files.end(), [&](const InstalledFile& f) { return f.path == path; });
    return found == record.files.end() ? nullptr : &*found;
}

// Permissions are masked with 0755: a source with 0775 gives 0755, and one with 0666 gives 0644.
// They are set only when the copy succeeded.
bool CopyFileInto(const std::string& source, const std::string& staged, std::string& error) {
    std::error_code failure;
    fs::copy_file(source, staged, fs::copy_options::overwrite_existing, failure);
    if (!failure) fs::permissions(staged, fs::status(source).permissions() & fs::perms(0755), failure);
    if (failure) error = "cannot copy " + source + ": " + failure.message();
    return !failure;
}

// The entry is extracted under its own name into the staged file's folder and then renamed onto
// the staged path. A failed rename leaves error empty, so Place reports "cannot write" for the
// target.
bool ExtractEntry(const PlannedFile& file, const std::string& staged, std::string& error) {
    std::optional<platform::ZipReader> reader = platform::ZipReader::Open(file.sourcePath, error);
    const std::string folder = fs::path(staged).parent_path().string();
    // The saver's programs come in cabinets too and must run, as those copied from the package.
    platform::ZipExtraction programs;
    programs.keepRunBits = true;
    if (!reader || !reader->ExtractTo(folder, {file.entryName}, error, programs)) {
        error = file.entryName + " cannot be taken out of " + file.sourcePath + ": " + error;
        return false;
    }
    std::error_code failure;
    fs::rename(folder + "/" + file.entryName, staged, failure);
    return !failure;
}

}  // namespace

// Order ends above every list seen: others at 3 and 5 with a previous list at 4 give max 5, and
// then 6 after the increment below.
Installation::Installation(std::string saver, Targets targets) : saver_(std::move(saver)), targets_(std::move(targets)) {
    for (const InstallRecord& other : OtherInstallRecords(saver_)) {
        others_.push_back(Checked(other));
        record_.order = std::max(record_.order, other.order);
    }
    if (const std::optional<InstallRecord> previous = ReadInstallRecord(InstallRecordPath(saver_))) {
        const int order = std::max(record_.order, previous->order);
        // Checked replaces the whole record, so the order reached so far is saved first and
        // restored after.
        record_ = Checked(*previous);
        record_.order = order;
        // The files of an installation elsewhere stay the saver's, to be removed with it.
        std::vector<std::string>& earlier = record_.earlierAppFolders;
        // The previous installation folder is added to the earlier ones once, and the folder now
        // targeted is removed, so it is never both current and earlier.
        if (!previous->appFolder.empty() && std::find(earlier.begin(), earlier.end(), previous->appFolder) == earlier.end()) earlier.push_back(previous->appFolder);
        std::erase(earlier, targets_.app);
    }
    ++record_.order;
    record_.saver = saver_;
    record_.windowsFolder = targets_.windows;
    record_.appFolder = targets_.app;
}

// The other saver whose file stands at path now, or nothing.
const InstallRecord* Installation::StandingOwner(const std::string& path) const {
    for (const InstallRecord& other : others_)
        if (const InstalledFile* file = other.Find(path); file && file->kept.empty()) return &other;
    return nullptr;
}

std::vector<std::string> Installation::Conflicts(const std::vector<PlannedFile>& plan) const {
    std::vector<std::string> conflicts;
    for (const PlannedFile& file : plan) {
        // Missing targets and targets this saver's list already names are never conflicts.
        if (!Exists(file.target) || record_.Find(file.target)) continue;
        const std::optional<FileContent> present = RegularFileContent(file.target);
        // A present file already holding the planned bytes is taken as it is rather than reported.
        if (present && present == PlannedContent(file, present->size)) continue;
        const InstallRecord* owner = StandingOwner(file.target);
        conflicts.push_back(file.target + (owner ? " (belongs to the installed saver " + owner->saver + ")" : " (not installed by this setup)"));
    }
    return conflicts;
}

void Installation::Made(const std::string& path) {
    // Listed without content for now; Commit reads the content from disk once the run's changes
    // are done.
    if (!record_.Find(path)) record_.files.push_back({path, {}, {}, {}});
    made_.insert(path);
}

bool Installation::Commit(RunJournal& journal) {
    for (InstalledFile& file : record_.files)
        if (made_.contains(file.path)) file.content = RegularFileContent(file.path);
    const std::string text = InstallRecordText(record_);
    // The journal note comes before the list is written; if either fails, the kept copies stay on
    // disk.
    if (!journal.Note({JournalStep::Kind::Commit, {}, {}, {}, ContentText(ContentOf(text)), {}}, true) ||
        !WriteInstallRecord(InstallRecordPath(saver_), record_))
        return false;
    std::error_code ignored;
    // Deleting only after the list is written means the list never names a copy already gone;
    // removal errors are ignored.
    for (const std::string& kept : standingAgain_) fs::remove(kept, ignored);
    return true;
}

// Stops at the first failure, leaving earlier files placed; the journal has noted each of them.
bool Installation::Place(const std::vector<PlannedFile>& plan, RunJournal& journal, std::string& error) {
    PlacedFiles placer(journal, record_.folders);
    for (const PlannedFile& file : plan) {
        std::string staged;
        if (!placer.Stage(file.target, error, staged)) return false;
        bool ok = true;
        switch (file.source) {
            case PlannedFile::Source::Package: ok = CopyFileInto(file.sourcePath, staged, error); break;
            case PlannedFile::Source::Text: ok = platform::ReplaceFileAtomically(staged, file.text, file.mode); break;
            case PlannedFile::Source::Cabinet: ok = ExtractEntry(file, staged, error); break;
        }
        if (!ok) {
            if (error.empty()) error = "cannot write " + file.target;
            return false;
        }
        if (!PutInPlace(file.target, staged, journal, error)) return false;
    }
    return true;
}

// The other saver's file goes into its own backup folder while ours stands in its place, so that
// it comes back when ours goes; a file with the same bytes is shared as it is.
bool Installation::KeepForOwner(const InstallRecord& owner, const std::string& target, RunJournal& journal, std::string& error) {
    // The owner's list is read fresh from disk, not from the checked copy, so rewriting it keeps
    // entries that Checked dropped.
    std::optional<InstallRecord> list = ReadInstallRecord(InstallRecordPath(owner.saver));
    InstalledFile* listed = list ? Listed(*list, target) : nullptr;
    // If the owner's list no longer names the target, nothing is moved and PutInPlace renames over
    // the file.
    if (!listed) return true;
    const std::string kept = NewBackupPath(owner.saver, target);
    if (!journal.Note({JournalStep::Kind::Keep, target, kept, owner.saver, {}, {}}, true) || !MoveFile(target, kept)) {
        error = "cannot keep " + target + " for " + owner.saver;
        return false;
    }
    listed->kept = kept;
    if (!WriteInstallRecord(InstallRecordPath(owner.saver), *list)) {
        error = "cannot write the install list of " + owner.saver;
        return false;
    }
    // The checked copy is updated too, so StandingOwner stops treating the owner's file as
    // standing at target.
    for (InstallRecord& other : others_)
        if (InstalledFile* file = other.saver == owner.saver ? Listed(other, target) : nullptr) file->kept = kept;
    return true;
}

bool Installation::PutInPlace(const std::string& target, const std::string& staged, RunJournal& journal, std::string& error) {
    // Starting from the earlier entry keeps its backup and kept paths across a reinstall.
    InstalledFile entry{target, {}, {}, {}};
    if (const InstalledFile* earlier = record_.Find(target)) entry = *earlier;
    // Our file stands when our list names the target and has not kept it aside for another saver.
    const bool standsOurs = record_.Find(target) && entry.kept.empty();
    entry.content = StagedContent(staged, error);
    if (!entry.content) return false;
    std::string sharedWith;  // the saver whose file with these very bytes stands there
    // When our own file stands, the rename simply replaces it and no backup is made.
    if (Exists(target) && !standsOurs) {
        if (const InstallRecord* owner = StandingOwner(target)) {
            // Identical bytes are shared: nothing is moved, and the owner is noted with the
            // placement.
            if (RegularFileContent(target) == entry.content) sharedWith = owner->saver;
            else if (!KeepForOwner(*owner, target, journal, error)) return false;
        } else {
            // An earlier backup stays in the backup folder, where the uninstaller leaves it. The
            // receiver's file is the one thing a lost note would cost, so this note reaches the disk.
            entry.backup = NewBackupPath(saver_, target);
            if (!journal.Note({JournalStep::Kind::Backup, target, entry.backup, {}, {}, {}}, true) || !MoveFile(target, entry.backup)) {
                error = "cannot keep a backup of " + target;
                return false;
            }
        }
    }
    std::error_code failure;
    if (!journal.Note({JournalStep::Kind::Place, target, {}, sharedWith, ContentText(*entry.content), {}})) {
        error = "cannot write the journal";
        return false;
    }
    // The staged file was made by PlacedFiles for this target, so the rename puts the whole new
    // content in place at once.
    fs::rename(staged, target, failure);
    if (failure) {
        error = "cannot install " + target + ": " + failure.message();
        return false;
    }
    // Our own file kept aside is the one standing again.
    if (!entry.kept.empty()) standingAgain_.push_back(entry.kept);
    // Our file stands again, so the entry drops its kept path; the copy itself is deleted only in
    // Commit.
    entry.kept.clear();
    // Replaces the existing entry or appends one, so each target is listed once.
    if (InstalledFile* listed = Listed(record_, target)) *listed = entry;
    else record_.files.push_back(entry);
    return true;
}

}  // namespace setup
