#pragma once
// Runs the built engine as its own process, the way the system starts it.
#include "platform/runtime/process.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A started engine that is ended with the test, whatever the test's outcome.
class RunningEngine : public platform::ChildProcess {
public:
    explicit RunningEngine(platform::ChildProcess&& process) : ChildProcess(std::move(process)) {}
    RunningEngine(RunningEngine&&) = default;
    RunningEngine& operator=(RunningEngine&&) = default;
    ~RunningEngine() {
        if (Running()) Terminate();
    }
};

// The engine with these arguments; nothing when it did not start. Its standard error goes to
// errorFile when one is named, else where the test's goes.
std::optional<RunningEngine> StartEngine(const std::vector<std::string>& arguments, const std::string& errorFile = {});

// The exit status once it ends within the limit; nothing (and the process ended) when it does not.
std::optional<int> RunEngine(const std::vector<std::string>& arguments,
                             std::chrono::milliseconds limit = std::chrono::seconds(20), const std::string& errorFile = {});

// Waits until the process has ended; false (process left running) when the limit passes first.
bool WaitForEnd(platform::ChildProcess& process, std::chrono::milliseconds limit, int& status);

// Polls condition every 10 ms until it holds or the limit passes.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testsupport

#include <thread>

template <typename Condition>
bool testsupport::WaitUntil(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
