#include "platform/files/whole_file.h"

#include "platform/runtime/process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads the size fstat gave, one read for a file of that size: a file that grows meanwhile is
// taken as it was, one that shrinks ends early.
bool ReadSize(int fd, std::string& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Every key read opens the file again: one line per file and process is enough.
struct TooLargeReports {
    std::mutex guard;
    std::set<std::string> paths;
};
TooLargeReports tooLargeReports;  // the process's, as standard error is

std::string TooLargeText(off_t size) {
    return "it holds " + std::to_string(size) + " bytes, more than the " + std::to_string(kWholeFileLimit) + " such a file may hold";
}

void ReportTooLarge(const std::string& path, off_t size) {
    const std::lock_guard lock(tooLargeReports.guard);
    if (!tooLargeReports.paths.insert(path).second) return;
    std::fprintf(stderr, "%s: %s is not read: %s\n", program_invocation_short_name, path.c_str(), TooLargeText(size).c_str());
}

namespace fs = std::filesystem;

// The file a symbolic link leads to, through every link on the way.
fs::path WriteTarget(const std::string& path) {
    constexpr int kMaxLinks = 40;
    fs::path target(path);
    for (int links = 0; links < kMaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) break;
        const fs::path next = fs::read_symlink(target, error);
        if (error) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// A temporary is named after its file and its writer's process: "." name "." pid ".XXXXXX".
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + "."; }

// Removes the temporaries of target whose writer no longer runs (killed in the middle of a write).
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::size_t pidEnd = name.find('.', prefix.size());
        if (pidEnd == std::string::npos || name.size() - pidEnd != 7) continue;
        char* digitsEnd = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &digitsEnd, 10);
        if (digitsEnd != name.c_str() + pidEnd || pid <= 0 || pid == getpid()) continue;
        if (ProcessExists(static_cast<pid_t>(pid))) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path) {
    WholeFile file;
    // O_NONBLOCK keeps a FIFO in the file's place from blocking the open.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.state = errno == ENOENT || errno == ENOTDIR ? WholeFile::State::Missing : WholeFile::State::Unreadable;
        return file;
    }
    struct stat info {};
    file.state = WholeFile::State::Unreadable;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular && info.st_size > kWholeFileLimit) {
        ReportTooLarge(path, info.st_size);
    } else if (regular) {
        file.bytes.resize(static_cast<std::size_t>(info.st_size));
        if (ReadSize(fd, file.bytes)) {
            file.state = WholeFile::State::Read;
            file.permissions = info.st_mode & 07777;
        } else {
            file.bytes.clear();
        }
    }
    close(fd);
    return file;
}

void RemoveStaleTemporaries(const std::string& path) {
    const fs::path target = WriteTarget(path);
    RemoveStaleTemporaries(target.parent_path(), target);
}

std::string TooLargeToRead(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= kWholeFileLimit) return {};
    return TooLargeText(info.st_size);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, mode_t permissions) {
    const fs::path target = WriteTarget(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    RemoveStaleTemporaries(folder, target);
    std::string temporary = folder + "/" + TemporaryPrefix(target) + std::to_string(getpid()) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fchmod(fd, permissions) == 0 && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace platform
