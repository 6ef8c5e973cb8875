/*
 * Starts the built engine as a child process with the given arguments and, when a file is named,
 * sends its standard error there. The redirection lasts only while the process starts; the child
 * keeps the file afterwards. RunEngine then waits for the exit status and ends the process if the
 * limit passes first.
 */
#include "tests/support/engine_run.h"

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {

// While it lives, this process's standard error (and so a child's started meanwhile) is the file.
class StandardErrorTo {
public:
    explicit StandardErrorTo(const std::string& file) {
        // With no file named, or one that cannot be opened, saved_ stays -1 and the destructor
        // restores nothing.
        if (file.empty()) return;
        // O_TRUNC empties the file on each start. O_CLOEXEC applies only to this descriptor; the
        // copy made by dup2 is inherited by the child.
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        saved_ = dup(STDERR_FILENO);
        dup2(fd, STDERR_FILENO);
        // Standard error now refers to the file, so this descriptor is no longer needed.
        close(fd);
    }
    ~StandardErrorTo() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StandardErrorTo(const StandardErrorTo&) = delete;
    StandardErrorTo& operator=(const StandardErrorTo&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::optional<RunningEngine> StartEngine(const std::vector<std::string>& arguments, const std::string& errorFile) {
    std::vector<std::string> argv{GLOWMAR_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::optional<platform::ChildProcess> process;
    {
        // Scoped so the test's own standard error comes back as soon as the process has started.
        const StandardErrorTo redirect(errorFile);
        process = platform::StartProcess(argv);
    }
    if (!process) return std::nullopt;
    return RunningEngine(std::move(*process));
}

bool WaitForEnd(platform::ChildProcess& process, std::chrono::milliseconds limit, int& status) {
    if (!WaitUntil([&] { return !process.Running(); }, limit)) return false;
    status = process.Wait();
    return true;
}

std::optional<int> RunEngine(const std::vector<std::string>& arguments, std::chrono::milliseconds limit,
                             const std::string& errorFile) {
    std::optional<RunningEngine> process = StartEngine(arguments, errorFile);
    if (!process) return std::nullopt;
    int status = -1;
    if (WaitForEnd(*process, limit, status)) return status;
    // A process that outlives the limit is ended so it cannot run on past the test.
    process->Terminate();
    return std::nullopt;
}

}  // namespace testsupport
