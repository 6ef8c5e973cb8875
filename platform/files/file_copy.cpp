#include "platform/files/file_copy.h"

#include "platform/files/free_space.h"
#include "platform/runtime/file_descriptor.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The target opened for writing and emptied: made new where it is missing, else the file there,
// which must be a file and must not be the source itself. -1 with errno when it cannot be.
int OpenTarget(const std::string& to, const struct stat& source) {
    const int made = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IWUSR);
    if (made >= 0 || errno != EEXIST) return made;
    FileDescriptor there(::open(to.c_str(), O_WRONLY | O_CLOEXEC));
    struct stat status {};
    if (there.Get() < 0 || ::fstat(there.Get(), &status) != 0) return -1;
    if (!S_ISREG(status.st_mode) || (status.st_dev == source.st_dev && status.st_ino == source.st_ino)) {
        errno = EINVAL;
        return -1;
    }
    if (::ftruncate(there.Get(), 0) != 0) return -1;
    return there.Release();
}

// The rest of in onto out through a buffer.
bool CopyThroughBuffer(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += put;
        }
    }
}

// The size bytes in held when it was opened onto out: in the kernel where it can, through a
// buffer where it cannot copy between these two.
bool CopyBytes(int in, int out, off_t size) {
    for (off_t copied = 0; copied < size;) {
        const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(size - copied), 0);
        if (moved > 0) {
            copied += moved;
            continue;
        }
        if (moved == 0) return true;  // it became shorter meanwhile
        if (errno == EINTR) continue;
        if (copied == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return CopyThroughBuffer(in, out);
        return false;
    }
    return true;
}

CopyOutcome FailureOf(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT ? CopyOutcome::DiskFull : CopyOutcome::Failed;
}

}  // namespace

CopyOutcome CopyWholeFile(const std::string& from, const std::string& to, mode_t addedBits) {
    // A source that is missing or no file touches nothing.
    FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat source {};
    if (in.Get() < 0 || ::fstat(in.Get(), &source) != 0 || !S_ISREG(source.st_mode)) return CopyOutcome::Failed;
    // A folder that stands for a small medium is full as a real one would be.
    if (QuotaOf(to) && static_cast<std::int64_t>(source.st_size) > FreeBytesAt(to)) return CopyOutcome::DiskFull;
    FileDescriptor out(OpenTarget(to, source));
    if (out.Get() < 0) return CopyOutcome::Failed;
    // The copy takes the source's mode bits, as they are and not narrowed by the umask.
    if (::fchmod(out.Get(), (source.st_mode | addedBits) & 07777) == 0 && CopyBytes(in.Get(), out.Get(), source.st_size) && out.Close())
        return CopyOutcome::Copied;
    // What reached the target is not the file.
    const int error = errno;
    ::unlink(to.c_str());
    return FailureOf(error);
}

}  // namespace platform
