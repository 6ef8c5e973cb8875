/*
 * Starts child processes with posix_spawnp and follows them until they are reaped. Each start
 * builds SpawnSettings, which clears the child's signal mask, resets every signal to its default,
 * and may change its folder or make it a group leader. Spawn turns argv into a null-ended pointer
 * array and wraps the pid in a ChildProcess. ChildProcess records reaped_ and status_, so a reaped
 * pid is neither waited for nor signalled again, and a child that leads a group is signalled as
 * that whole group. RunProcess adds an output pipe and a deadline; the detached starts hand the
 * child to a thread that reaps it.
 */
#include "platform/runtime/process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// The process's own environment: StartProcess passes it unchanged, and ChildEnvironment starts
// from it.
extern char** environ;

namespace platform {

namespace {

// How long a child has to end after SIGTERM before it gets SIGKILL.
constexpr std::chrono::seconds kTerminateGrace(2);
// Terminate and RunProcess's final wait sleep this long between checks.
constexpr std::chrono::milliseconds kTerminatePoll(10);
// Output is kept until it reaches 1 MiB. The chunk that crosses that size is kept whole; later
// chunks are still read and dropped, so the child never blocks on a full pipe.
constexpr std::size_t kOutputLimit = 1 << 20;

// Retries while a signal interrupts waitpid. Otherwise it returns waitpid's result: the pid, 0
// under WNOHANG while the child runs, or -1.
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

    // The first step that fails leaves its code in error and skips the later steps; Spawn then
    // starts nothing.
    SpawnSettings(const std::string& workingFolder, bool ownGroup) {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (!workingFolder.empty()) error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        if (error == 0) error = posix_spawnattr_setsigmask(&attributes, &none);
        if (error == 0) error = posix_spawnattr_setsigdefault(&attributes, &all);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownGroup) {
            flags |= POSIX_SPAWN_SETPGROUP;
            // Group 0 makes the child's own pid its group id, so -pid later names that group.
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

// The source is marked reaped, so Running, Wait, Kill and Terminate on it no longer touch the pid.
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
    // Status is the exit code only for a normal exit of this pid; a death by signal or a failed
    // waitpid gives -1.
    status_ = waitResult == pid_ && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

// Whether the leader has ended, leaving it unreaped.
bool ChildProcess::LeaderEnded() const {
    // WNOWAIT leaves an ended leader a zombie, so its pid, and with it the group id, stays taken.
    // An error also counts as ended.
    siginfo_t info{};
    int result;
    do result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    while (result < 0 && errno == EINTR);
    return result < 0 || info.si_pid != 0;
}

bool ChildProcess::Running() {
    if (reaped_) return false;
    // A group leader is not reaped here, so its group can still be signalled after the leader
    // ends; Wait reaps it.
    if (leadsGroup_) return !LeaderEnded();
    int waitStatus = 0;
    const pid_t result = WaitFor(pid_, waitStatus, WNOHANG);
    // 0 under WNOHANG means still running. Anything else, the pid or an error, marks the child
    // reaped.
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

bool ChildProcess::Stopped() const {
    if (reaped_) return false;
    siginfo_t info{};
    int result;
    do result = waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WNOHANG | WNOWAIT);
    while (result < 0 && errno == EINTR);
    // Only a stop report for this very pid counts; WNOWAIT leaves that report for a later wait.
    return result == 0 && info.si_pid == pid_ && info.si_code == CLD_STOPPED;
}

void ChildProcess::Kill() {
    if (!reaped_) kill(leadsGroup_ ? -pid_ : pid_, SIGKILL);
}

// Until it is reaped the pid stays ours (at worst a zombie), so the signals cannot reach another process.
// A group is signalled while its leader is at worst unreaped, so its id cannot name another group;
// what is left of it once the leader has gone is killed.
void ChildProcess::Terminate() {
    if (reaped_) return;
    const pid_t target = leadsGroup_ ? -pid_ : pid_;
    // A lone child that has already ended is reaped by Running and gets no signal. A group is
    // signalled even when its leader has ended, to reach what is left of it.
    if (!leadsGroup_ && !Running()) return;
    kill(target, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kTerminateGrace;
    while (Running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kTerminatePoll);
    // A group always gets SIGKILL for members that outlive the leader; a lone child gets it only
    // while still running.
    if (leadsGroup_ || Running()) kill(target, SIGKILL);
    Wait();
}

void ReplaceProcess(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    // execv takes argv[0] as the program's path, with no PATH search, and returns only when the
    // exec fails.
    execv(pointers[0], pointers.data());
}

// Signal 0 only checks. Any error other than ESRCH, such as EPERM, means the process exists but
// may not be signalled from here.
bool ProcessExists(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno != ESRCH); }

namespace {

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Our environment with the given entries in place of the variables of the same names.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    // The name is what comes before the first '=', or the whole entry when it has none.
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** variable = environ; *variable; ++variable) {
        const std::string current(*variable);
        bool replaced = false;
        // An entry drops every inherited variable of its name; the entries themselves are added
        // after the kept ones, in their given order.
        for (const std::string& entry : entries) replaced = replaced || nameOf(entry) == nameOf(current);
        if (!replaced) result.push_back(current);
    }
    result.insert(result.end(), entries.begin(), entries.end());
    return result;
}

std::optional<ChildProcess> Spawn(const std::vector<std::string>& argv, SpawnSettings& settings, char** environment,
                                  bool ownGroup) {
    // An empty argv or program name, or settings that failed to build, start nothing.
    if (argv.empty() || argv[0].empty() || settings.error != 0) return std::nullopt;
    std::vector<char*> arguments = Pointers(argv);
    // glibc reports a failed chdir or exec in the child (a missing program) as posix_spawnp's result.
    pid_t pid = 0;
    // posix_spawnp searches PATH when the program name holds no slash.
    if (posix_spawnp(&pid, arguments[0], &settings.actions, &settings.attributes, arguments.data(), environment) != 0)
        return std::nullopt;
    return ChildProcess(pid, ownGroup);
}

}  // namespace

std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    SpawnSettings settings(workingFolder, false);
    return Spawn(argv, settings, environ, false);
}

std::optional<ChildProcess> StartProcessGroup(const std::vector<std::string>& argv, const std::string& workingFolder) {
    // ownGroup goes both to the settings, which give the child a group of its own, and to
    // ChildProcess, which then signals that whole group.
    SpawnSettings settings(workingFolder, true);
    return Spawn(argv, settings, environ, true);
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         std::chrono::milliseconds limit, const std::string& workingFolder) {
    ProcessResult result;
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child, except where dup2 copies the write end onto
    // its output and error.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
    std::optional<ChildProcess> child;
    {
        SpawnSettings settings(workingFolder, false);
        // The child reads from /dev/null, so it cannot wait on input.
        if (settings.error == 0) settings.error = posix_spawn_file_actions_addopen(&settings.actions, 0, "/dev/null", O_RDONLY, 0);
        if (settings.error == 0) settings.error = posix_spawn_file_actions_adddup2(&settings.actions, pipeFds[1], 1);
        if (settings.error == 0) settings.error = posix_spawn_file_actions_adddup2(&settings.actions, pipeFds[1], 2);
        // variables must live until the spawn, since variablePointers points into it.
        const std::vector<std::string> variables = ChildEnvironment(environment);
        std::vector<char*> variablePointers = Pointers(variables);
        child = Spawn(argv, settings, variablePointers.data(), false);
    }
    // The parent's copy of the write end must be closed, or read would never see end of file once
    // the child and its descendants close theirs.
    close(pipeFds[1]);
    result.started = child.has_value();
    // The limit counts from after the spawn.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    while (child) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            // Terminate also reaps the child, so the later loops and Wait skip it.
            child->Terminate();
            break;
        }
        pollfd watched{pipeFds[0], POLLIN, 0};
        // Poll at most one second at a time, so the deadline is checked at least that often even
        // when no output comes.
        const int ready = poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        // A poll error ends reading. An interruption or a poll timeout goes round to check the
        // deadline again.
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        // count 0 is end of file; a read error other than an interruption also ends reading.
        if (count <= 0) break;  // every writer is gone
        if (result.output.size() < kOutputLimit) result.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(pipeFds[0]);
    // A child that closed its output may still run: it too gets no more than the limit.
    while (child && !result.timedOut && child->Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            child->Terminate();
        }
        std::this_thread::sleep_for(kTerminatePoll);
    }
    // Status is taken only when the child ended within the limit.
    if (child && !result.timedOut) result.status = child->Wait();
    return result;
}

namespace {

// Returns false when no child was started.
bool ReapInBackground(std::optional<ChildProcess> child) {
    if (!child) return false;
    // The thread owns the moved child and blocks in Wait, so the child is reaped without the
    // caller waiting; its status is reported nowhere.
    std::thread([child = std::move(*child)]() mutable { child.Wait(); }).detach();
    return true;
}

}  // namespace

bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingFolder) {
    return ReapInBackground(StartProcess(argv, workingFolder));
}

bool StartBackgroundProcess(const std::vector<std::string>& argv) {
    // All three standard streams go to /dev/null, so the child neither reads nor writes this
    // process's terminal or pipes.
    SpawnSettings settings({}, false);
    for (const int stream : {0, 1, 2})
        if (settings.error == 0)
            settings.error = posix_spawn_file_actions_addopen(&settings.actions, stream, "/dev/null", O_RDWR, 0);
    return ReapInBackground(Spawn(argv, settings, environ, false));
}

}  // namespace platform
