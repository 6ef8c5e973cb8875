// The wizard's Next on the image page for a folder of 20,000 pictures: the sound list rebuilt from
// the wizard settings file, whose "csound" section keys 200 of them to sounds, against one read
// of that file's bytes (the floor of reading it once).
#include "platform/files/whole_file.h"
#include "wizard/core/sound_list.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 20000;

// Picture names are only generated; no picture files are written.
struct SettingsFolder {
    SettingsFolder() : top(fs::temp_directory_path() / ("sound_list_bench." + std::to_string(::getpid()))) {
        fs::create_directories(top);
        std::ofstream ini(top / "pelmora.ini", std::ios::binary);
        // Lines end in CRLF.
        ini << "[pelmora]\r\nhome_dir=/opt/pelmora/files/\r\nSeOption=99\r\n[csound]\r\nSoundFileCount= 200\r\n";
        for (int i = 0; i < kPictures; ++i) names.push_back("Picture" + std::to_string(i) + ".JPG");
        // The step is 20000 / 200 = 100, so i runs 0, 100, … 19900. That gives 200 pictures, each
        // with a sound key and a Flag1_ key, such as Picture100.JPG=/music/tune100.mid.
        for (int i = 0; i < kPictures; i += kPictures / 200)
            ini << names[static_cast<std::size_t>(i)] << "=/music/tune" << i << ".mid\r\nFlag1_" << names[static_cast<std::size_t>(i)]
                << "= 1\r\n";
        ini << "[TextRec]\r\nCommonTextFlag= 0\r\n";
    }
    // The stream in the constructor has already closed, so the file is complete before the bench
    // reads it, and the whole folder is removed here.
    ~SettingsFolder() { fs::remove_all(top); }

    fs::path top;
    std::vector<std::string> names;
};

void BM_RebuildSoundListAgainstOneRead(benchmark::State& state) {
    const SettingsFolder folder;
    const std::string windowsDir = folder.top.string() + "/";
    using Clock = std::chrono::steady_clock;
    Clock::duration rebuilding{}, reading{};
    wizard::SoundListState sound;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // The same sound state is rebuilt on every iteration. The timed read that follows reads
        // the settings file once, the floor the rebuild is set against.
        wizard::RebuildSoundList(sound, windowsDir, folder.names);
        const Clock::time_point rebuilt = Clock::now();
        benchmark::DoNotOptimize(platform::ReadWholeFile(windowsDir + "pelmora.ini").bytes.data());
        rebuilding += rebuilt - start;
        reading += Clock::now() - rebuilt;
    }
    // Only the last rebuild is checked: it must hold exactly the 200 sounds the file lists.
    if (sound.SoundCount != 200) state.SkipWithError("the list does not hold the 200 sounds");
    const double runs = static_cast<double>(state.iterations());
    state.counters["rebuild_ms"] = std::chrono::duration<double, std::milli>(rebuilding).count() / runs;
    state.counters["one_read_ms"] = std::chrono::duration<double, std::milli>(reading).count() / runs;
    // Both totals cover the same runs, so this ratio of totals equals the ratio of the per-run
    // figures above.
    state.counters["ratio"] = std::chrono::duration<double>(rebuilding) / std::chrono::duration<double>(reading);
}
BENCHMARK(BM_RebuildSoundListAgainstOneRead)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
