#pragma once
// One setup or uninstaller at a time: a lock on a file in the Windows folder, held from the
// first look at the install lists to the last write.
#include <chrono>
#include <optional>
#include <string>

namespace setup {

inline constexpr std::chrono::seconds kLockWait(5);

class SetupLock {
public:
    // The lock of the Windows folder, taken within wait; nothing when another holds it still.
    static std::optional<SetupLock> Take(std::chrono::milliseconds wait = kLockWait);

    SetupLock(SetupLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }
    SetupLock& operator=(SetupLock&&) = delete;
    SetupLock(const SetupLock&) = delete;
    // The lock file goes with the lock: one that waits on it then finds it gone and makes its own.
    ~SetupLock();

private:
    SetupLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_;
    std::string path_;
};

// What the setup and the uninstaller say when another one runs.
std::string AnotherSetupRuns();

}  // namespace setup
