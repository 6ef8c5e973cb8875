#include "platform/files/file_names.h"
#include "platform/files/free_space.h"
#include "platform/files/zip_archive.h"
#include "platform/files/zip_format.h"
#include "platform/runtime/process.h"

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

constexpr unsigned kNameAttempts = 100;
// How much of a file's name its hidden names keep.
constexpr std::size_t kNameKept = 200;
// The kinds of hidden name beside a file: its new bytes while they are written, and the file it
// replaces until all are in place.
constexpr std::string_view kStaged = ".part";
constexpr std::string_view kKept = ".old";

std::string Joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

std::string HiddenName(std::string_view name, std::string_view kind, pid_t maker, unsigned attempt) {
    return "." + std::string(name.substr(0, kNameKept)) + std::string(kind) + std::to_string(maker) + "-" +
           std::to_string(attempt);
}

// Tries fresh hidden names beside name until take(hidden) succeeds (returns 0 or more) or fails
// for another reason than that name being taken; what it returned last.
template <typename Take>
int OnFreshName(const std::string& name, std::string_view kind, std::string& made, Take take) {
    int result = -1;
    for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = HiddenName(name, kind, getpid(), attempt);
        if ((result = take(made.c_str())) >= 0 || errno != EEXIST) break;
    }
    return result;
}

// A hidden name of an extraction, taken apart: its kind, the process that made it and the file's
// name, which is whole only when shorter than what hidden names keep.
struct HiddenParts {
    std::string_view kind;
    pid_t maker = 0;
    std::string name;
};

std::optional<HiddenParts> ReadHiddenName(const std::string& hidden) {
    if (!hidden.starts_with('.')) return std::nullopt;
    const std::size_t dash = hidden.rfind('-');
    if (dash == std::string::npos) return std::nullopt;
    std::size_t digits = dash;
    while (digits > 0 && hidden[digits - 1] >= '0' && hidden[digits - 1] <= '9') --digits;
    HiddenParts parts;
    unsigned attempt = 0;
    if (std::from_chars(hidden.data() + digits, hidden.data() + dash, parts.maker).ec != std::errc() ||
        std::from_chars(hidden.data() + dash + 1, hidden.data() + hidden.size(), attempt).ec != std::errc())
        return std::nullopt;
    const std::string_view front = std::string_view(hidden).substr(0, digits);
    for (const std::string_view kind : {kStaged, kKept})
        if (front.size() > kind.size() + 1 && front.ends_with(kind)) parts.kind = kind;
    if (parts.kind.empty() || parts.maker <= 0 || attempt >= kNameAttempts) return std::nullopt;
    parts.name = front.substr(1, front.size() - 1 - parts.kind.size());
    // Only the names made here, digit for digit.
    if (parts.name.size() > kNameKept || HiddenName(parts.name, parts.kind, parts.maker, attempt) != hidden) return std::nullopt;
    return parts;
}

// What stands in the folder for the listed name once the hidden files that ended extractions left
// are dealt with: new bytes one was writing go; a file one kept aside while replacing it goes back
// under its own name when that is free, and else stays, as it may be the only copy of the user's
// file. Only this user's regular files, never links, and only once their process is gone.
std::string Tidied(int folderFd, const std::string& listed) {
    const std::optional<HiddenParts> parts = ReadHiddenName(listed);
    struct stat info {};
    if (!parts || ProcessExists(parts->maker) || fstatat(folderFd, listed.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_uid != getuid())
        return listed;
    if (parts->kind == kStaged) return unlinkat(folderFd, listed.c_str(), 0) == 0 ? std::string() : listed;
    if (parts->name.size() < kNameKept &&
        renameat2(folderFd, listed.c_str(), folderFd, parts->name.c_str(), RENAME_NOREPLACE) == 0)
        return parts->name;
    return listed;
}

// With the run bits kept, only the owner may write the file.
bool OnlyOwnerWrites(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && fchmod(fd, info.st_mode & 0755) == 0;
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
            std::vector<std::string> listed;
            if (DIR* listing = fdopendir(dup(fd))) {
                while (const dirent* entry = readdir(listing))
                    if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                        listed.emplace_back(entry->d_name);
                closedir(listing);
            }
            // Tidied once the listing is done, as it renames in the folder.
            for (const std::string& name : listed)
                if (const std::string now = Tidied(fd, name); !now.empty()) found->second.emplace(CaseFoldedName(now), now);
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
        // A new file's mode (the umask applies), with the entry's run bits when they are kept.
        const mode_t mode = 0666 | (how.keepRunBits ? entry.mode & 0111 : 0);
        const int fd = folderFd < 0 ? -1 : OnFreshName(file.name, kStaged, file.staged, [&](const char* hidden) {
            return openat(folderFd, hidden, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        });
        bool ok = fd >= 0 && ReadEntryBytes(file.index, fd, nullptr, error) && (!how.keepRunBits || OnlyOwnerWrites(fd));
        if (fd >= 0) ok = close(fd) == 0 && ok;
        if (fd < 0) file.staged.clear();
        if (!ok && error.empty()) error = "cannot write " + entry.name + " into " + folder;
    }
    std::size_t placed = 0;
    for (; error.empty() && placed < placements.size(); ++placed) {
        Placement& file = placements[placed];
        const int fd = folders.Open(file.folder, false, error);
        const auto keep = [&](const char* hidden) {
            return renameat2(fd, file.name.c_str(), fd, hidden, RENAME_NOREPLACE);
        };
        if ((file.replaces && OnFreshName(file.name, kKept, file.kept, keep) != 0) ||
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
