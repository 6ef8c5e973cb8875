/*
 * Tracks the folders an extraction writes into under one root folder descriptor. Open opens each
 * folder path once, recursively from its parent, with openat and O_NOFOLLOW, and caches the
 * descriptor in opened_ until the destructor closes it; the root itself is never closed. Missing
 * and Landing plan where an entry goes: the folders still to be made, and which existing or
 * earlier-landed name a new name folds onto, from a per-folder map of folded name to real name.
 * HoldsBytes tells whether a file already there matches an entry's size and CRC.
 */
#include "platform/files/zip_target_folders.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"
#include "platform/files/zip_format.h"

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

TargetFolders::~TargetFolders() {
    for (const auto& [path, fd] : opened_) close(fd);
}

int TargetFolders::Open(const std::string& path, bool make, std::string& error) {
    if (path.empty()) return rootFd_;
    if (const auto found = opened_.find(path); found != opened_.end()) return found->second;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Parents open first, so "a/b/c" opens "a", then "a/b", each by openat on the descriptor
    // before it, and never resolves a whole path at once.
    const int parent = Open(slash == std::string::npos ? std::string() : path.substr(0, slash), make, error);
    if (parent < 0) return -1;
    // The mkdirat result is ignored: a folder that already exists is fine, and any real failure
    // shows up when openat fails.
    if (make) mkdirat(parent, name.c_str(), 0755);
    // O_NOFOLLOW makes a link in place of a folder fail to open instead of leading outside the
    // root.
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // When only looking, a missing folder returns -1 and leaves error untouched.
        if (make) error = "cannot make the folder " + path;
        return -1;
    }
    opened_.emplace(path, fd);
    return fd;
}

std::vector<std::string> TargetFolders::Missing(const std::string& path) {
    std::vector<std::string> missing;
    std::string ignored;
    // For "a/b/c" this checks "a", "a/b" and "a/b/c". Once one folder is missing, every deeper one
    // is listed as missing without trying to open it.
    for (std::size_t end = 0; end != std::string::npos && !path.empty();) {
        end = path.find('/', end + 1);
        const std::string folder = path.substr(0, end);
        if (!missing.empty() || Open(folder, false, ignored) < 0) missing.push_back(folder);
    }
    return missing;
}

std::string TargetFolders::Landing(const std::string& path, int fd, const std::string& name, bool own) {
    std::unordered_map<std::string, std::string>& names = Names(path, fd);
    struct stat info {};
    std::string landing = name;
    // The name stands as it is when the caller owns it or a file of exactly that name exists;
    // otherwise it takes the real name of a folded match. When fd is -1 the folder is not made
    // yet, so only names that landed earlier can match.
    if (!own && (fd < 0 || fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0))
        if (const auto found = names.find(FoldedName(name)); found != names.end()) landing = found->second;
    // Recording the landing makes later names that fold the same way land on it too.
    names.emplace(FoldedName(landing), landing);
    return landing;
}

std::unordered_map<std::string, std::string>& TargetFolders::Names(const std::string& path, int fd) {
    const auto [found, added] = names_.try_emplace(path);
    // The folder is listed only on the first call for a path, and only when that call has an open
    // folder.
    if (added && fd >= 0)
        for (const std::string& name : NamesIn(fd)) found->second.emplace(FoldedName(name), name);
    return found->second;
}

bool HoldsBytes(int folderFd, const std::string& name, std::uint64_t size, std::uint32_t crc) {
    const int fd = openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A wrong type or size ends the check before any byte is read.
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) == size;
    uLong sum = crc32(0, nullptr, 0);
    std::string buffer(zip_format::kChunk, '\0');
    for (ssize_t count = 1; same && count > 0;) {
        count = read(fd, buffer.data(), buffer.size());
        // An interrupted read is retried by keeping count positive.
        if (count < 0 && errno == EINTR) count = 1;
        else if (count < 0) same = false;
        else sum = crc32(sum, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(count));
    }
    close(fd);
    return same && sum == crc;
}

}  // namespace platform
