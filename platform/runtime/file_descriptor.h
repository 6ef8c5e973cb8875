#pragma once
// An open file descriptor that closes itself.
#include <unistd.h>
#include <utility>

namespace platform {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // The descriptor, no longer closed here.
    int Release() { return std::exchange(fd_, -1); }
    // Closing reports the last write's failure on some file systems.
    bool Close() { return ::close(Release()) == 0; }

private:
    int fd_;
};

}  // namespace platform
