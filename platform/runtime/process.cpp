#include "platform/runtime/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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

    // outputFd, when not -1, becomes the child's standard output.
    SpawnSettings(const std::string& workingFolder, bool ownGroup, int outputFd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (!workingFolder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (error == 0 && outputFd != -1) error = posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
        if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownGroup) {
            flags |= POSIX_SPAWN_SETPGROUP;
            if (error == 0) error = posix_spawnattr_setpgroup(&attributes, 0);
        }
        if (error == 0) error = posix_spawnattr_setflags(&attributes, flags);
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
    : pid_(other.pid_), reaped_(std::exchange(other.reaped_, true)), leadsGroup_(other.leadsGroup_), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    pid_ = other.pid_;
    reaped_ = std::exchange(other.reaped_, true);
    leadsGroup_ = other.leadsGroup_;
    status_ = other.status_;
    return *this;
}

void ChildProcess::Reaped(pid_t waitResult, int waitStatus) {
    reaped_ = true;
    status_ = waitResult == pid_ && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// Whether the leader has ended, leaving it unreaped.
bool ChildProcess::LeaderEnded() const {
    siginfo_t info{};
    int result;
    do result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    while (result < 0 && errno == EINTR);
    return result < 0 || info.si_pid != 0;
}

bool ChildProcess::Running() {
    if (reaped_) return false;
    if (leadsGroup_) return !LeaderEnded();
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
// A group is signalled while its leader is at worst unreaped, so its id cannot name another group;
// what is left of it once the leader has gone is killed.
void ChildProcess::Terminate() {
    if (reaped_) return;
    const pid_t target = leadsGroup_ ? -pid_ : pid_;
    if (!leadsGroup_ && !Running()) return;
    kill(target, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    while (Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kTerminatePoll);
    if (leadsGroup_ || Running()) kill(target, SIGKILL);
    Wait();
}

namespace {

std::optional<ChildProcess> Spawn(const std::vector<std::string>& argv, const std::string& workingFolder, bool ownGroup,
                                  int outputFd = -1) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    SpawnSettings settings(workingFolder, ownGroup, outputFd);
    if (settings.error != 0) return std::nullopt;
    // glibc reports a failed chdir or exec in the child (a missing program) as posix_spawnp's result.
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0], &settings.actions, &settings.attributes, arguments.data(), environ) != 0)
        return std::nullopt;
    return ChildProcess(pid, ownGroup);
}

}  // namespace

std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    return Spawn(argv, workingFolder, false);
}

std::optional<ChildProcess> StartProcessGroup(const std::vector<std::string>& argv, const std::string& workingFolder) {
    return Spawn(argv, workingFolder, true);
}

std::optional<ProcessOutput> RunForOutput(const std::vector<std::string>& argv) {
    int ends[2];
    // Close-on-exec, so the child holds only its standard output and the read sees its end.
    if (pipe2(ends, O_CLOEXEC) != 0) return std::nullopt;
    std::optional<ChildProcess> child = Spawn(argv, {}, false, ends[1]);
    close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; child && ((got = read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR));)
        if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    if (!child) return std::nullopt;
    return ProcessOutput{child->Wait(), std::move(text)};
}

bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    std::optional<ChildProcess> child = StartProcess(argv, workingFolder);
    if (!child) return false;
    std::thread([child = std::move(*child)]() mutable { child.Wait(); }).detach();
    return true;
}

}  // namespace platform
