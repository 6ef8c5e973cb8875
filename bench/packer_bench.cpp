// Packing and unpacking a package of 200 one-megabyte pictures (stored, as JPEG files are): the
// packer against `zip -0 -r`, and the self-extractor copying an images-only installer into a
// folder against `unzip` of the same installer, also for 5,000 small pictures. Each writes into
// the temporary folder.
#include "platform/runtime/process.h"
#include "wizard/core/zip_packer.h"

#include <benchmark/benchmark.h>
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

bool PackPlainZip(const Package& package, const std::string& name) {
    wizard::ZipPacker packer;
    packer.SetFilesToPack(package.Path("pictures/*.*"));
    packer.SetOutputFile(package.Path(name));
    return packer.Pack() == 0;
}

void BM_PackerZip(benchmark::State& state) {
    const Package package;
    for (auto _ : state) Check(PackPlainZip(package, "packed.zip"), state, "the packer failed");
}

void BM_ZipStore(benchmark::State& state) {
    const Package package;
    for (auto _ : state) {
        fs::remove(package.Path("zipped.zip"));
        const platform::ProcessResult zip =
            platform::RunProcess({"sh", "-c", "cd \"$0\" && zip -q -0 -r \"$1\" .", package.Path("pictures"), package.Path("zipped.zip")}, {}, kLimit);
        Check(zip.status == 0, state, "zip failed: " + zip.output);
    }
}

// An images-only installer of the pictures as the build sets it up, extracting to copied/.
bool PackImagesOnlyInstaller(const Package& package) {
    wizard::ZipPacker packer;
    packer.SetFilesToPack(package.Path("pictures/*.*"));
    packer.SetOutputFile(package.Path("installer.exe"));
    packer.SetStubFile(SFX_STUB);
    packer.SetExtractionFolder(package.Path("copied"));
    packer.SetInstallerText(wizard::InstallerText::Intro, "This program will copy Screen Saver Image files to your hard drive.");
    return packer.Pack() == 0;
}

// Arguments: the number of pictures and the bytes of each.
void BM_StubExtract(benchmark::State& state) {
    const Package package(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    Check(PackImagesOnlyInstaller(package), state, "the installer was not made");
    for (auto _ : state) {
        fs::remove_all(package.Path("copied"));
        fs::create_directories(package.Path("copied"));
        const platform::ProcessResult run = platform::RunProcess(
            {"sh", "-c", "printf 'y\\n\\n' | env -u DISPLAY -u WAYLAND_DISPLAY \"$0\"", package.Path("installer.exe")}, {}, kLimit);
        Check(run.status == 0, state, "the installer failed: " + run.output);
    }
}

// The same installer, read by `unzip` as the zip file it also is.
void BM_Unzip(benchmark::State& state) {
    const Package package(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    Check(PackImagesOnlyInstaller(package), state, "the installer was not made");
    for (auto _ : state) {
        fs::remove_all(package.Path("unzipped"));
        const platform::ProcessResult unzip = platform::RunProcess(
            {"unzip", "-q", "-o", package.Path("installer.exe"), "-x", ".installer", "-d", package.Path("unzipped")}, {}, kLimit);
        Check(unzip.status == 0, state, "unzip failed: " + unzip.output);
    }
}

}  // namespace

BENCHMARK(BM_PackerZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ZipStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StubExtract)->Args({kPictures, kPictureBytes})->Args({5000, 2048})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Unzip)->Args({kPictures, kPictureBytes})->Args({5000, 2048})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
