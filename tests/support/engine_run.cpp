#include "tests/support/engine_run.h"

namespace testsupport {

std::optional<RunningEngine> StartEngine(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{GLOWMAR_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::optional<platform::ChildProcess> process = platform::StartProcess(argv);
    if (!process) return std::nullopt;
    return RunningEngine(std::move(*process));
}

bool WaitForEnd(platform::ChildProcess& process, std::chrono::milliseconds limit, int& status) {
    if (!WaitUntil([&] { return !process.Running(); }, limit)) return false;
    status = process.Wait();
    return true;
}

std::optional<int> RunEngine(const std::vector<std::string>& arguments, std::chrono::milliseconds limit) {
    std::optional<RunningEngine> process = StartEngine(arguments);
    if (!process) return std::nullopt;
    int status = -1;
    if (WaitForEnd(*process, limit, status)) return status;
    process->Terminate();
    return std::nullopt;
}

}  // namespace testsupport
