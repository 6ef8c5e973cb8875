#include "platform/files/free_space.h"
#include "platform/files/run_folder.h"
#include "platform/files/zip_archive.h"
#include "platform/files/zip_extract_journal.h"
#include "platform/files/zip_format.h"
#include "platform/files/zip_target_folders.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace platform {

namespace {

std::string Joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// With the run bits kept, only the owner may write the file.
bool OnlyOwnerWrites(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && fchmod(fd, info.st_mode & 0755) == 0;
}

bool MakeEmptyFile(int folderFd, const std::string& name) {
    const int fd = openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 && close(fd) == 0;
}

// One file of an extraction: where it goes, and whether a file stood there when it was planned.
struct Placement {
    std::size_t index;
    std::string folder;  // inside the root
    std::string name;    // in that folder
    bool replaces = false;
};

enum class Placed { Placed, Left, Failed };

// Puts the staged file i in place. A file that stands there when none did at the check appeared
// meanwhile: it is left when it holds the entry's bytes, else asked about as any other. A file
// replaced is moved aside into the staging folder first, so that it can go back.
Placed PutInPlace(int stagingFd, int folderFd, std::size_t i, const Placement& file, const ZipEntry& entry,
                  const ZipExtraction& how) {
    const std::string staged = zip_journal::StagedName(i);
    for (bool movedAside = false;; movedAside = true) {
        if (renameat2(stagingFd, staged.c_str(), folderFd, file.name.c_str(), RENAME_NOREPLACE) == 0) return Placed::Placed;
        if (errno != EEXIST || movedAside) return Placed::Failed;
        if (!file.replaces && (HoldsBytes(folderFd, file.name, entry.size, entry.crc) ||
                               (how.replace && !how.replace(Joined(file.folder, file.name)))))
            return Placed::Left;
        if (renameat2(folderFd, file.name.c_str(), stagingFd, zip_journal::KeptName(i).c_str(), RENAME_NOREPLACE) != 0)
            return Placed::Failed;
    }
}

}  // namespace

bool ZipReader::ExtractTo(const std::string& folder, const std::vector<std::string>& names, std::string& error,
                          const ZipExtraction& how) {
    if (error = Problem(); !error.empty()) return false;
    const std::unordered_set<std::string> wanted(names.begin(), names.end());
    for (const std::string& name : names) {
        const ZipEntry* entry = Find(name);
        if (!entry || entry->kind != ZipEntry::Kind::File) {
            error = "the archive holds no file \"" + name + "\"";
            return false;
        }
    }
    const int rootFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0) {
        error = "cannot open the folder " + folder;
        return false;
    }
    // What earlier runs that ended part-way left is settled first, so that the receiver's files
    // are back in their places before anything is compared with them.
    zip_journal::SettleEnded(rootFd);
    TargetFolders folders(rootFd);
    std::vector<Placement> placements;
    zip_journal::Plan plan;
    std::unordered_set<std::string> landings;
    std::uint64_t needed = 0;
    for (std::size_t i = 0; i < entries_.size() && error.empty(); ++i) {
        const ZipEntry& entry = entries_[i];
        if (entry.kind != ZipEntry::Kind::File || (!names.empty() && !wanted.contains(entry.name))) continue;
        const std::vector<std::string> parts = zip_format::NameParts(entry.name);
        const std::string path = entry.name.substr(0, entry.name.size() - parts.back().size());
        const std::string subfolder = path.empty() ? path : path.substr(0, path.size() - 1);
        const int fd = folders.Open(subfolder, false, error);
        const std::string name = folders.Landing(subfolder, fd, parts.back(), how.landing == ZipLanding::OwnName);
        if (!landings.insert(Joined(subfolder, name)).second) {
            error = "the entry \"" + entry.name + "\" lands on the file of another entry";
            break;
        }
        struct stat info {};
        const bool exists = fd >= 0 && fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISDIR(info.st_mode)) {
            error = "there is a folder where " + Joined(subfolder, name) + " goes";
            break;
        }
        if (exists && how.replace &&
            (HoldsBytes(fd, name, entry.size, entry.crc) || !how.replace(Joined(subfolder, name))))
            continue;
        for (const std::string& missing : folders.Missing(subfolder))
            if (std::find(plan.folders.begin(), plan.folders.end(), missing) == plan.folders.end())
                plan.folders.push_back(missing);
        placements.push_back({i, subfolder, name, exists});
        plan.files.push_back({Joined(subfolder, name), entry.size, entry.crc});
        needed += entry.size;
    }
    const std::int64_t free = FreeBytesAt(folder);
    if (error.empty() && free >= 0 && needed > static_cast<std::uint64_t>(free))
        error = "there is not enough free space in " + folder + ": " + std::to_string(needed) + " bytes are needed, " +
                std::to_string(free) + " bytes are free";
    if (!error.empty() || placements.empty()) {
        close(rootFd);
        return error.empty();
    }

    // The journal comes before the first change; every new file is written whole into the
    // staging folder first, then all are put in place.
    const std::optional<RunFolder> staging =
        MakeRunFolder(rootFd, zip_journal::kPrefix, zip_journal::kKind, zip_journal::Encoded(plan));
    if (!staging) {
        error = "cannot write into " + folder;
        close(rootFd);
        return false;
    }
    const int stagingFd = openat(rootFd, staging->name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (stagingFd < 0) error = "cannot write into " + folder;
    for (std::size_t i = 0; i < placements.size() && error.empty(); ++i) {
        if (how.stopped && how.stopped()) {
            error = "the extraction was stopped";
            break;
        }
        const ZipEntry& entry = entries_[placements[i].index];
        // A new file's mode (the umask applies), with the entry's run bits when they are kept.
        const mode_t mode = 0666 | (how.keepRunBits ? entry.mode & 0111 : 0);
        const int fd = folders.Open(placements[i].folder, true, error) < 0 ? -1 :
            openat(stagingFd, zip_journal::StagedName(i).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        struct stat info {};
        bool ok = fd >= 0 && ReadEntryBytes(placements[i].index, fd, nullptr, error) &&
                  (!how.keepRunBits || OnlyOwnerWrites(fd)) && fstat(fd, &info) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        ok = ok && MakeEmptyFile(stagingFd, zip_journal::IdentityName(i, info.st_ino));
        if (!ok && error.empty()) error = "cannot write " + entry.name + " into " + folder;
    }
    for (std::size_t i = 0; i < placements.size() && error.empty(); ++i) {
        const Placement& file = placements[i];
        if (PutInPlace(stagingFd, folders.Open(file.folder, false, error), i, file, entries_[file.index], how) == Placed::Failed)
            error = "cannot put " + Joined(file.folder, file.name) + " in place in " + folder;
    }
    if (error.empty() && !MakeEmptyFile(stagingFd, zip_journal::kDone)) error = "cannot write into " + folder;
    if (stagingFd >= 0) close(stagingFd);
    // Done or not, the journal's own way: completed, or taken back on any failure.
    if (!zip_journal::Settle(rootFd, *staging, plan))
        error += (error.empty() ? "cannot clear " : "; what could not go back is in ") + Joined(folder, staging->name);
    close(rootFd);
    return error.empty();
}

}  // namespace platform
