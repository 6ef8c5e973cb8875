#include "platform/files/whole_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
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
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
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

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, mode_t permissions) {
    const std::filesystem::path target(path);
    const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
    std::string temporary = folder + "/." + target.filename().string() + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && fchmod(fd, permissions) == 0 && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace platform
