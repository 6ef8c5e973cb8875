// The processor time a running show takes: 20 s of a show with a 10-second display time, off
// screen. Between transitions the engine sleeps in its event loop, so this stays near zero.
#include "bench/process_time.h"
#include "platform/files/profile_file.h"
#include "platform/runtime/process.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void BM_ShowIdleProcessorTime(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps two runs from sharing a folder.
    const fs::path folder = fs::temp_directory_path() / ("show-idle-" + std::to_string(getpid()));
    fs::create_directories(folder / "windows");
    for (int i = 0; i < 3; ++i) {
        // Three 800 x 600 pictures are written, differing only in red: 0, 80 and 160 for i = 0, 1
        // and 2.
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(QColor(80 * i, 90, 200));
        picture.save(QString::fromStdString((folder / ("p" + std::to_string(i) + ".bmp")).string()));
    }
    const std::string settings = (folder / "windows" / "GLOWMAR.INI").string();
    // Appending an empty path element gives the folder with a trailing separator.
    platform::WriteProfileString("GLOWMAR", "ImgDir", (folder / "").string(), settings);
    platform::WriteProfileString("GLOWMAR", "DelayOption", " 10", settings);
    // The child inherits the environment when it starts. So the settings folder, the offscreen
    // platform and the fake audio sink must all be set before StartProcess.
    setenv("WINDIR", (folder / "windows").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("MEDIA_AUDIO_SINK", "fakesink", 1);

    for (auto _ : state) {
        std::optional<platform::ChildProcess> show = platform::StartProcess({GLOWMAR_BINARY, "/s"});
        if (!show) {
            state.SkipWithError("the engine did not start");
            break;
        }
        // Processor time is read from /proc while the show is still alive, then the show is
        // terminated. For example, 0.4 s over the 20 s gives a cpu_percent of 2.
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const double seconds = bench::ProcessorSeconds(show->Pid());
        show->Terminate();
        state.counters["cpu_seconds"] = seconds;
        state.counters["cpu_percent"] = 100.0 * seconds / 20.0;
    }
    // The loop's break on a failed start also reaches this cleanup.
    fs::remove_all(folder);
}

BENCHMARK(BM_ShowIdleProcessorTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
