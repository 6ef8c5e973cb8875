// Packing and unpacking a package of 200 one-megabyte pictures (stored, as JPEG files are): the
// packer making an installer against `zip -0 -r`, and the self-extractor copying an images-only
// installer into a folder against `unzip` of the same installer, also for 5,000 small pictures.
// Each pair runs in turn and writes into the temporary folder.
#include "platform/runtime/process.h"
#include "wizard/core/zip_packer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 200;
constexpr std::size_t kPictureBytes = 1 << 20;
constexpr std::chrono::seconds kLimit(600);

// The pictures, made once, and a folder for what each run writes.
struct Package {
    explicit Package(int pictures = kPictures, std::size_t pictureBytes = kPictureBytes)
        : top(fs::temp_directory_path() / ("packer-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(top / "pictures");
        std::mt19937 random(7);
        std::string bytes(pictureBytes, '\0');
        for (int i = 0; i < pictures; ++i) {
            for (char& c : bytes) c = static_cast<char>(random());
            std::ofstream(top / "pictures" / ("picture" + std::to_string(i) + ".jpg"), std::ios::binary) << bytes;
        }
    }
    ~Package() { fs::remove_all(top); }
    std::string Path(const std::string& name) const { return (top / name).string(); }

    fs::path top;
};

void Check(bool ok, benchmark::State& state, const std::string& what) {
    if (!ok) state.SkipWithError(what.c_str());
}

using Clock = std::chrono::steady_clock;

// The seconds a call took.
template <typename Call>
double Timed(Call&& call) {
    const Clock::time_point start = Clock::now();
    call();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The figures of two programs run in turn, A B A B, so that a drift of the machine's speed
// falls on both alike.
struct Pair {
    double a = 0, b = 0;
    void Report(benchmark::State& state, const char* nameA, const char* nameB) const {
        const double runs = static_cast<double>(state.iterations());
        state.counters[std::string(nameA) + "_ms"] = a * 1e3 / runs;
        state.counters[std::string(nameB) + "_ms"] = b * 1e3 / runs;
        state.counters["ratio"] = b > 0 ? a / b : 0;
    }
};

// An images-only installer of the pictures as the build sets it up, extracting to copied/.
bool PackImagesOnlyInstaller(const Package& package, const std::string& name) {
    wizard::ZipPacker packer;
    packer.SetFilesToPack(package.Path("pictures/*.*"));
    packer.SetOutputFile(package.Path(name));
    packer.SetStubFile(SFX_STUB);
    packer.SetExtractionFolder(package.Path("copied"));
    packer.SetInstallerText(wizard::InstallerText::Intro, "This program will copy Screen Saver Image files to your hard drive.");
    return packer.Pack() == 0;
}

// Packing the pictures into an installer, stub and all, against `zip -0 -r` of them.
void BM_PackInstallerAgainstZip(benchmark::State& state) {
    const Package package;
    Pair pair;
    for (auto _ : state) {
        pair.a += Timed([&] { Check(PackImagesOnlyInstaller(package, "installer.exe"), state, "the packer failed"); });
        state.PauseTiming();
        fs::remove(package.Path("zipped.zip"));
        state.ResumeTiming();
        pair.b += Timed([&] {
            const platform::ProcessResult zip = platform::RunProcess(
                {"sh", "-c", "cd \"$0\" && zip -q -0 -r \"$1\" .", package.Path("pictures"), package.Path("zipped.zip")}, {}, kLimit);
            Check(zip.status == 0, state, "zip failed: " + zip.output);
        });
    }
    pair.Report(state, "installer", "zip");
}

// The images-only installer copying its pictures out, against `unzip` of the same installer (the
// zip file it also is). Arguments: the number of pictures and the bytes of each. Each run finds
// its folder as a user's first run does: the earlier run's output is removed untimed.
void BM_ExtractAgainstUnzip(benchmark::State& state) {
    const Package package(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    Check(PackImagesOnlyInstaller(package, "installer.exe"), state, "the installer was not made");
    Pair pair;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(package.Path("copied"));
        fs::create_directories(package.Path("copied"));
        fs::remove_all(package.Path("unzipped"));
        state.ResumeTiming();
        pair.a += Timed([&] {
            const platform::ProcessResult run = platform::RunProcess(
                {"sh", "-c", "printf 'y\\n\\n' | env -u DISPLAY -u WAYLAND_DISPLAY \"$0\"", package.Path("installer.exe")}, {}, kLimit);
            Check(run.status == 0, state, "the installer failed: " + run.output);
        });
        pair.b += Timed([&] {
            const platform::ProcessResult unzip = platform::RunProcess(
                {"unzip", "-q", "-o", package.Path("installer.exe"), "-x", ".installer", "-d", package.Path("unzipped")}, {}, kLimit);
            Check(unzip.status == 0, state, "unzip failed: " + unzip.output);
        });
    }
    pair.Report(state, "installer", "unzip");
}

}  // namespace

BENCHMARK(BM_PackInstallerAgainstZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(BM_ExtractAgainstUnzip)->Args({kPictures, kPictureBytes})->Args({5000, 2048})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
