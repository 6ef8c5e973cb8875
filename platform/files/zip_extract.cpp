#include "platform/files/file_names.h"
#include "platform/files/free_space.h"
#include "platform/files/zip_archive.h"
#include "platform/files/zip_format.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// The bits an extracted file gets at most: nobody but its owner may write it.
constexpr mode_t kExtractedModeMask = 0755;
constexpr unsigned kNameAttempts = 100;

std::string Joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// A fresh hidden name beside name: the file is created there without following any link, or
// (with from) the file from is renamed to it without replacing anything.
int CreateBeside(int folderFd, const std::string& name, const char* kind, std::string& made, const char* from = nullptr) {
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = "." + name.substr(0, 200) + kind + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (from) {
            if (renameat2(folderFd, from, folderFd, made.c_str(), RENAME_NOREPLACE) == 0) return 0;
        } else if (const int fd = openat(folderFd, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
                   fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// The regular file name in the folder holds exactly size bytes with this CRC.
bool HoldsBytes(int folderFd, const std::string& name, std::uint64_t size, std::uint32_t crc) {
    const int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == size;
    uLong sum = crc32(0, nullptr, 0);
    std::string buffer(zip_format::kChunk, '\0');
    for (ssize_t count = 1; same && count > 0;) {
        count = read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) count = 1;
        else if (count < 0) same = false;
        else sum = crc32(sum, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(count));
    }
    close(fd);
    return same && sum == crc;
}

// The folders an extraction reaches inside its root, each opened once and never through a link,
// and their names by case-folded form, each folder listed once.
class TargetFolders {
public:
    explicit TargetFolders(int rootFd) : rootFd_(rootFd) {}
    ~TargetFolders() {
        for (const auto& [path, fd] : opened_) close(fd);
    }
    TargetFolders(const TargetFolders&) = delete;
    TargetFolders& operator=(const TargetFolders&) = delete;

    // The folder at path; -1 when it is missing and not to be made, or cannot be made (error says so).
    int Open(const std::string& path, bool make, std::string& error) {
        if (path.empty()) return rootFd_;
        if (const auto found = opened_.find(path); found != opened_.end()) return found->second;
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        const int parent = Open(slash == std::string::npos ? std::string() : path.substr(0, slash), make, error);
        if (parent < 0) return -1;
        if (make && mkdirat(parent, name.c_str(), 0755) == 0) made_.push_back(path);
        const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            if (make) error = "cannot make the folder " + path;
            return -1;
        }
        opened_.emplace(path, fd);
        return fd;
    }

    // The name in the folder at path that a file named name lands on: name itself when that exists
    // or with own, else the folder's name that matches it without regard to case, if any.
    std::string Landing(const std::string& path, int fd, const std::string& name, bool own) {
        std::unordered_map<std::string, std::string>& names = Names(path, fd);
        struct stat info {};
        std::string landing = name;
        if (!own && (fd < 0 || fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0))
            if (const auto found = names.find(CaseFoldedName(name)); found != names.end()) landing = found->second;
        names.emplace(CaseFoldedName(landing), landing);
        return landing;
    }

    // Removes the folders made, last first, as far as they are empty.
    void RemoveMade() {
        for (auto path = made_.rbegin(); path != made_.rend(); ++path) unlinkat(rootFd_, path->c_str(), AT_REMOVEDIR);
    }

private:
    std::unordered_map<std::string, std::string>& Names(const std::string& path, int fd) {
        const auto [found, added] = names_.try_emplace(path);
        if (added && fd >= 0) {
            if (DIR* listing = fdopendir(dup(fd))) {
                while (const dirent* entry = readdir(listing)) {
                    const std::string name = entry->d_name;
                    if (name != "." && name != "..") found->second.emplace(CaseFoldedName(name), name);
                }
                closedir(listing);
            }
        }
        return found->second;
    }

    int rootFd_;
    std::unordered_map<std::string, int> opened_;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> names_;
    std::vector<std::string> made_;  // in the order they were made
};

// One file of an extraction: where it goes, and under which names it waits.
struct Placement {
    std::size_t index;
    std::string folder;  // inside the root
    std::string name;    // in that folder
    bool replaces = false;
    std::string staged;  // the new bytes, until they are put in place
    std::string kept;    // the replaced file, until all are in place
};

// Puts the new files back beside their places and the replaced ones back in them, last first.
void TakeBack(TargetFolders& folders, std::vector<Placement>& placements, std::size_t placed) {
    std::string ignored;
    for (std::size_t i = placed; i-- > 0;) {
        const Placement& file = placements[i];
        const int fd = folders.Open(file.folder, false, ignored);
        if (file.replaces) renameat(fd, file.kept.c_str(), fd, file.name.c_str());
        else unlinkat(fd, file.name.c_str(), 0);
    }
    for (std::size_t i = placed; i < placements.size(); ++i)
        if (!placements[i].staged.empty()) unlinkat(folders.Open(placements[i].folder, false, ignored), placements[i].staged.c_str(), 0);
    folders.RemoveMade();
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
    TargetFolders folders(rootFd);
    std::vector<Placement> placements;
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
        placements.push_back({i, subfolder, name, exists, {}, {}});
        needed += entry.size;
    }
    const std::int64_t free = FreeBytesAt(folder);
    if (error.empty() && free >= 0 && needed > static_cast<std::uint64_t>(free))
        error = "there is not enough free space in " + folder + ": " + std::to_string(needed) + " bytes are needed, " +
                std::to_string(free) + " bytes are free";

    // Every new file is written whole first; then all are put in place.
    for (Placement& file : placements) {
        if (!error.empty()) break;
        if (how.stopped && how.stopped()) {
            error = "the extraction was stopped";
            break;
        }
        const ZipEntry& entry = entries_[file.index];
        const int folderFd = folders.Open(file.folder, true, error);
        const int fd = folderFd < 0 ? -1 : CreateBeside(folderFd, file.name, ".part", file.staged);
        bool ok = fd >= 0 && ReadEntryBytes(file.index, fd, nullptr, error) &&
                  fchmod(fd, (entry.mode & kExtractedModeMask) | S_IRUSR | S_IWUSR) == 0;
        if (fd >= 0) ok = close(fd) == 0 && ok;
        if (fd < 0) file.staged.clear();
        if (!ok && error.empty()) error = "cannot write " + entry.name + " into " + folder;
    }
    std::size_t placed = 0;
    for (; error.empty() && placed < placements.size(); ++placed) {
        Placement& file = placements[placed];
        const int fd = folders.Open(file.folder, false, error);
        if ((file.replaces && CreateBeside(fd, file.name, ".old", file.kept, file.name.c_str()) != 0) ||
            renameat(fd, file.staged.c_str(), fd, file.name.c_str()) != 0) {
            if (file.replaces && !file.kept.empty()) renameat(fd, file.kept.c_str(), fd, file.name.c_str());
            error = "cannot put " + Joined(file.folder, file.name) + " in place in " + folder;
            break;
        }
        file.staged.clear();
    }
    const bool ok = error.empty();
    if (!ok) {
        TakeBack(folders, placements, placed);
    } else {
        for (const Placement& file : placements)
            if (file.replaces) unlinkat(folders.Open(file.folder, false, error), file.kept.c_str(), 0);
    }
    close(rootFd);
    return ok;
}

}  // namespace platform
