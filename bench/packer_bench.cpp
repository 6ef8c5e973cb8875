// Packing and unpacking a package of 200 one-megabyte pictures (stored, as JPEG files are): the
// packer against `zip -0 -r`, and the self-extractor copying an images-only installer into a
// folder against `unzip`. Each writes into the temporary folder.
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
    Package() : top(fs::temp_directory_path() / ("packer-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(top / "pictures");
        std::mt19937 random(7);
        std::string bytes(kPictureBytes, '\0');
        for (int i = 0; i < kPictures; ++i) {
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

void BM_StubExtract(benchmark::State& state) {
    const Package package;
    // An images-only installer as the build sets it up, extracting to a folder of the bench's.
    wizard::ZipPacker packer;
    packer.SetFilesToPack(package.Path("pictures/*.*"));
    packer.SetOutputFile(package.Path("installer.exe"));
    packer.SetStubFile(SFX_STUB);
    packer.SetExtractionFolder(package.Path("copied"));
    packer.SetInstallerText(wizard::InstallerText::Intro, "This program will copy Screen Saver Image files to your hard drive.");
    Check(packer.Pack() == 0, state, "the installer was not made");
    for (auto _ : state) {
        fs::remove_all(package.Path("copied"));
        fs::create_directories(package.Path("copied"));
        const platform::ProcessResult run = platform::RunProcess(
            {"sh", "-c", "printf 'y\\n\\n' | env -u DISPLAY -u WAYLAND_DISPLAY \"$0\"", package.Path("installer.exe")}, {}, kLimit);
        Check(run.status == 0, state, "the installer failed: " + run.output);
    }
}

void BM_Unzip(benchmark::State& state) {
    const Package package;
    Check(PackPlainZip(package, "plain.zip"), state, "the zip file was not made");
    for (auto _ : state) {
        fs::remove_all(package.Path("unzipped"));
        const platform::ProcessResult unzip =
            platform::RunProcess({"unzip", "-q", "-o", package.Path("plain.zip"), "-d", package.Path("unzipped")}, {}, kLimit);
        Check(unzip.status == 0, state, "unzip failed: " + unzip.output);
    }
}

}  // namespace

BENCHMARK(BM_PackerZip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_ZipStore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_StubExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
