// The processor time the screen-saver host takes while it waits: 60 s on an idle desktop with a
// 10-minute time-out. It sleeps on the X server's connection and its watched files, so this stays
// near zero. Run under an X server: xvfb-run -a build/bench/idle_host_bench
#include "bench/process_time.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The processor time in nanoseconds, from the scheduler: clock ticks are too coarse for a sleeper.
double ScheduledMilliseconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e6;
}

void BM_IdleHostWaitingProcessorTime(benchmark::State& state) {
    namespace fs = std::filesystem;
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run");
        return;
    }
    const fs::path folder = fs::temp_directory_path() / ("idle-host-" + std::to_string(getpid()));
    const fs::path windows = folder / "windows";
    fs::create_directories(windows);
    fs::create_directories(folder / "config" / "autostart");
    std::ofstream(folder / "config" / "autostart" / "glowmar-idlehost.desktop").close();
    // The host finds its Windows folder where it lies.
    fs::copy_file(IDLE_HOST_BINARY, windows / "idlehost");
    setenv("WINDIR", windows.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::ReplaceFileAtomically(platform::RegistryStorePath(),
                                    platform::RegistryStoreBytes({{"ScreenSaveActive", "1"},
                                                                  {"ScreenSaveTimeOut", "600"},
                                                                  {"SCRNSAVE.EXE", GLOWMAR_BINARY}}),
                                    0600);

    for (auto _ : state) {
        std::optional<platform::ChildProcess> host = platform::StartProcess({(windows / "idlehost").string()});
        if (!host) {
            state.SkipWithError("the host did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(60));
        const double seconds = bench::ProcessorSeconds(host->Pid());
        const double milliseconds = ScheduledMilliseconds(host->Pid());
        const bool running = host->Running();
        host->Terminate();
        if (!running) state.SkipWithError("the host ended before the minute was over");
        state.counters["cpu_seconds"] = seconds;
        state.counters["cpu_percent"] = 100.0 * seconds / 60.0;
        state.counters["cpu_ms_scheduled"] = milliseconds;
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_IdleHostWaitingProcessorTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
