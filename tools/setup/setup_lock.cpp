/*
 * Takes an exclusive flock on setup.lock in the Windows folder, trying again every 100 ms until
 * the wait has passed. The holder unlinks the file before closing it, so a waiter can lock a file
 * that the path no longer names. StillThere compares the descriptor's device and inode with the
 * path's, and on a mismatch Take opens the path afresh.
 */
#include "tools/setup/setup_lock.h"

#include "platform/files/windows_folder.h"
#include "platform/runtime/clock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

constexpr std::chrono::milliseconds kRetry(100);

// The lock file that path names now is the one fd holds.
bool StillThere(int fd, const std::string& path) {
    struct stat held {}, named {};
    return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<SetupLock> SetupLock::Take(std::chrono::milliseconds wait) {
    const std::string path = platform::GetWindowsDirectory() + "/setup.lock";
    const platform::Clock& clock = platform::CurrentClock();
    const std::chrono::milliseconds deadline = clock.Elapsed() + wait;
    while (true) {
        // O_NOFOLLOW makes a symlink at the path fail the open, and any failed open ends Take with
        // nothing at once.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return std::nullopt;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (StillThere(fd, path)) return SetupLock(fd, path);
            close(fd);
            continue;
        }
        close(fd);
        if (clock.Elapsed() >= deadline) return std::nullopt;
        clock.Pass(kRetry);
    }
}

SetupLock::~SetupLock() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
}

std::string AnotherSetupRuns() {
    return "Another setup or uninstaller is running; nothing was changed. Try again when it has finished.";
}

}  // namespace setup
