#pragma once
// Child processes, started with an argument vector (never through a shell) and ended by their
// own handle.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class ChildProcess {
public:
    // A pid that names no child (0 or below) gives a handle that is already ended, so it never
    // signals a process group.
    explicit ChildProcess(pid_t pid, bool leadsGroup = false) : pid_(pid), reaped_(pid <= 0), leadsGroup_(leadsGroup) {}
    // One handle per child: a copy could signal the pid after the other copy reaped it.
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // True while the child has not ended; reaps it once it has (a group's leader only in Wait, so
    // that its pid, the group's id, stays taken while the group is signalled).
    bool Running();
    // Ends the child (SIGTERM, then SIGKILL after a grace period) and reaps it; a group's leader
    // ends with its whole group.
    void Terminate();
    // Waits for the end; the exit status, or -1 when it was ended by a signal.
    int Wait();
    // True while the child is stopped (SIGSTOP, or a terminal's stop signals).
    bool Stopped() const;
    // Kills the child (a group's leader with its whole group) at once, stopped or not; Wait reaps it.
    void Kill();

private:
    void Reaped(pid_t waitResult, int waitStatus);

    bool LeaderEnded() const;

    pid_t pid_;
    bool reaped_;
    bool leadsGroup_;
    int status_ = -1;
};

// Runs argv[0] (a path) in this process's place, with its pid, its children and its blocked and
// pending signals; returns only when it cannot.
void ReplaceProcess(const std::vector<std::string>& argv);

// Whether a process of this pid runs, of any user; false for a pid of 0 or below.
bool ProcessExists(pid_t pid);

// argv[0] is looked up in PATH when it holds no separator. workingFolder empty keeps ours.
// Nothing when the program could not be started.
std::optional<ChildProcess> StartProcess(const std::vector<std::string>& argv,
                                         const std::string& workingFolder = {});

// As StartProcess, with the child the leader of a process group of its own: the programs it starts
// in turn end with it.
std::optional<ChildProcess> StartProcessGroup(const std::vector<std::string>& argv, const std::string& workingFolder = {});

// A child run to its end: whether it started, its exit status (-1 when a signal ended it), whether
// it outlived its time and was ended, and what it wrote to its standard output and error.
struct ProcessResult {
    bool started = false;
    bool timedOut = false;
    int status = -1;
    std::string output;
};

// Runs argv with its standard input empty and its output collected (up to 1 MiB), the environment
// entries "NAME=value" added to ours (replacing variables of those names); a child that is still
// running when limit has passed is ended by its handle.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         std::chrono::milliseconds limit, const std::string& workingFolder = {});

// Starts the child and reaps it in the background once it ends; false when it could not start.
bool StartDetachedProcess(const std::vector<std::string>& argv, const std::string& workingFolder = {});

// As StartDetachedProcess, with the child's standard streams on /dev/null: a program that outlives
// us writes nothing into a terminal or pipe of ours, nor keeps it open.
bool StartBackgroundProcess(const std::vector<std::string>& argv);

}  // namespace platform
