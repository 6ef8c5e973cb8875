#include "platform/runtime/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>

extern char** environ;

namespace platform {

namespace {

// How long a child has to end after SIGTERM before it gets SIGKILL.
constexpr std::chrono::seconds kTerminateGrace(2);
constexpr std::chrono::milliseconds kTerminatePoll(10);

pid_t WaitFor(pid_t pid, int& waitStatus, int options) {
    pid_t result;
    do result = waitpid(pid, &waitStatus, options);
    while (result < 0 && errno == EINTR);
    return result;
}

// The spawn settings that give the child a clean start: no blocked signals and every signal at
// its default action, whatever this process has blocked or ignored.
struct SpawnSettings {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int error = 0;

    explicit SpawnSettings(const std::string& workingFolder) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (!workingFolder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
        if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
        if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), reaped_(std::exchange(other.reaped_, true)), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    pid_ = other.pid_;
    reaped_ = std::exchange(other.reaped_, true);
    status_ = other.status_;
    return *this;
}

void ChildProcess::Reaped(pid_t waitResult, int waitStatus) {
    reaped_ = true;
    status_ = waitResult == pid_ && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

bool ChildProcess::Running() {
    if (reaped_) return false;
    int waitStatus = 0;
    const pid_t result = WaitFor(pid_, waitStatus, WNOHANG);
    if (result == 0) return true;
    Reaped(result, waitStatus);
    return false;
}

int ChildProcess::Wait() {
    if (reaped_) return status_;
    int waitStatus = 0;
    const pid_t result = WaitFor(pid_, waitStatus, 0);
    Reaped(result, waitStatus);
    return status_;
}

// Until it is reaped the pid stays ours (at worst a zombie), so the signals cannot reach another process.
void ChildProcess::Terminate() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid_, SIGKILL);
            Wait();
            return;
        }
        std::this_thread::sleep_for(kTerminatePoll);
    }
}

std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    SpawnSettings settings(workingFolder);
    if (settings.error != 0) return std::nullopt;
    // glibc reports a failed chdir or exec in the child (a missing program) as posix_spawnp's result.
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0], &settings.actions, &settings.attributes, arguments.data(), environ) != 0)
        return std::nullopt;
    return ChildProcess(pid);
}

bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    std::optional<ChildProcess> child = StartProcess(argv, workingFolder);
    if (!child) return false;
    std::thread([child = std::move(*child)]() mutable { child.Wait(); }).detach();
    return true;
}

}  // namespace platform
