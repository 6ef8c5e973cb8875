// A Directory package of 200 one-megabyte pictures, and of 10,000 small ones: the build's
// gathering, copy steps with their setup-list entries and the move into place, against "cp -r" of
// the same pictures.
#include "platform/runtime/process.h"
#include "wizard/core/build_folders.h"
#include "wizard/core/package_files.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/setup_list.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

struct Project {
    Project(int pictures, std::size_t pictureBytes)
        : top(fs::temp_directory_path() /
              ("directory_build_bench." + std::to_string(::getpid()) + "." + std::to_string(pictures))) {
        fs::create_directories(top / "base/files");
        fs::create_directories(top / "pictures");
        fs::create_directories(top / "windows");
        ::setenv("WINDIR", (top / "windows").c_str(), 1);
        std::mt19937 random(7);
        std::string bytes(pictureBytes, '\0');
        for (int i = 0; i < pictures; ++i) {
            for (char& c : bytes) c = static_cast<char>(random());
            std::ofstream(top / "pictures" / ("Picture" + std::to_string(i) + ".JPG"), std::ios::binary) << bytes;
        }
        const char* support[] = {"setxx.ex_", "setxx.ls_", "setxx1.ex_", "readxx.tx_", "diskno.txt"};
        std::string keys = "[pelmora]\nhome_dir=" + (top / "base/files/").string() + "\nFILECOUNT=5\n";
        for (int n = 0; n < 5; ++n) {
            keys += "SUPFILE" + std::to_string(n + 1) + "=" + support[n] + "\n";
            std::ofstream(top / "base/files" / support[n]) << "[setup]\nTitle=samp2_ss\n";
        }
        std::ofstream(top / "windows/pelmora.ini") << keys;
        for (const char* name : {"GLOWMAR.INI", "glowmar.lir"}) std::ofstream(top / "base/files" / name) << name;
        state.startup.WindowsDir = (top / "windows/").string();
        state.startup.HomeDir = (top / "base/files/").string();
        state.startup.WizardDir = (top / "base/").string();
        state.startup.SupportFileCount = 5;
        state.startup.Project.SaverName = "Bench Saver";
        state.settings.ImageDir = (top / "pictures/").string();
    }
    ~Project() { fs::remove_all(top); }

    fs::path top;
    wizard::WizardContext state;
};

// The pictures of run's arguments: their count and the bytes of each, made once.
Project& TheProject(const benchmark::State& run) {
    static std::map<std::int64_t, std::unique_ptr<Project>> projects;
    std::unique_ptr<Project>& project = projects[run.range(0)];
    if (!project) project = std::make_unique<Project>(static_cast<int>(run.range(0)), static_cast<std::size_t>(run.range(1)));
    return *project;
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Args({200, 1 << 20})->Args({10000, 4096})->Unit(benchmark::kMillisecond)->Iterations(5);
}

void DirectoryBuild(benchmark::State& run) {
    Project& project = TheProject(run);
    wizard::WizardContext& state = project.state;
    const std::string output = (project.top / "output").string();
    for (auto _ : run) {
        fs::remove_all(output);
        std::vector<std::string> problems;
        const wizard::PackageFiles files = wizard::GatherPackageFiles(state, false, problems);
        state.build.BuildDir = wizard::MakeStagingFolder(output, 0);
        state.build.BuildFreeBytes = -1;
        state.build.CancelBuild = 0;
        const wizard::BuildTarget target{{}, {}};
        const bool built = problems.empty() && wizard::CopySupportFiles(state, files, target) &&
                           wizard::WriteSetupList(state.build.BuildDir, state.startup.Project, 0, state.build.SetupFileNumber) &&
                           wizard::CopyImageFiles(state, files, target) &&
                           wizard::PublishPackage(state.build.BuildDir, output + "/GLOWMAR/", files.Targets());
        if (!built) run.SkipWithError("the build failed");
    }
    run.SetBytesProcessed(run.iterations() * run.range(0) * run.range(1));
}
BENCHMARK(DirectoryBuild)->Apply(Sizes);

void CopyRecursively(benchmark::State& run) {
    Project& project = TheProject(run);
    const std::string output = (project.top / "output").string();
    for (auto _ : run) {
        fs::remove_all(output);
        fs::create_directories(output);
        std::optional<platform::ChildProcess> cp =
            platform::StartProcess({"cp", "-r", (project.top / "pictures").string(), output + "/GLOWMAR"});
        if (!cp || cp->Wait() != 0) run.SkipWithError("cp -r failed");
    }
    run.SetBytesProcessed(run.iterations() * run.range(0) * run.range(1));
}
BENCHMARK(CopyRecursively)->Apply(Sizes);

}  // namespace
