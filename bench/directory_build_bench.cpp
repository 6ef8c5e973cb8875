// A Directory package of 200 one-megabyte pictures, and of 10,000 small ones: the build's
// gathering, copy steps with their setup-list entries and the move into place, against "cp -r" of
// the same pictures, each the median of runs taken in turn.
#include "platform/runtime/process.h"
#include "wizard/core/build_folders.h"
#include "wizard/core/package_files.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/setup_list.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

// Builds a throwaway project under the temporary folder: a windows folder holding pelmora.ini,
// base/files with five support files plus GLOWMAR.INI and glowmar.lir, and a pictures folder; the
// wizard state is pointed at these, and the destructor removes the whole tree.
struct Project {
    // The folder name carries the process id and the picture count, so the two argument sets,
    // whose projects live side by side in TheProject's map, never share a tree.
    Project(int pictures, std::size_t pictureBytes)
        : top(fs::temp_directory_path() /
              ("directory_build_bench." + std::to_string(::getpid()) + "." + std::to_string(pictures))) {
        fs::create_directories(top / "base/files");
        fs::create_directories(top / "pictures");
        fs::create_directories(top / "windows");
        ::setenv("WINDIR", (top / "windows").c_str(), 1);
        // The fixed seed gives identical pictures on every run; the generator carries on across
        // pictures, so no two of them share bytes.
        std::mt19937 random(7);
        std::string bytes(pictureBytes, '\0');
        for (int i = 0; i < pictures; ++i) {
            for (char& c : bytes) c = static_cast<char>(random());
            std::ofstream(top / "pictures" / ("Picture" + std::to_string(i) + ".JPG"), std::ios::binary) << bytes;
        }
        const char* support[] = {"setxx.ex_", "setxx.ls_", "setxx1.ex_", "readxx.tx_", "diskno.txt"};
        // FILECOUNT and the SUPFILE1 to SUPFILE5 keys written below must agree with
        // SupportFileCount and the five names in support.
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
    // Keyed on the picture count alone, so a count's project is built once, at its first run, and
    // kept until the program exits.
    static std::map<std::int64_t, std::unique_ptr<Project>> projects;
    std::unique_ptr<Project>& project = projects[run.range(0)];
    if (!project) project = std::make_unique<Project>(static_cast<int>(run.range(0)), static_cast<std::size_t>(run.range(1)));
    return *project;
}

// Times the step on the steady clock and hands back its success through done, so failures can be
// reported after the timing.
double MillisecondsOf(const std::function<bool()>& step, bool& done) {
    const auto start = std::chrono::steady_clock::now();
    done = step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The vector is taken by copy and sorted, returning the upper middle value: of 15 runs, sorted
// index 7.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The build and "cp -r" in turn, each into an output folder removed beforehand (untimed): the
// machine's drift between runs falls on both alike.
void DirectoryBuildBesideCopy(benchmark::State& run) {
    Project& project = TheProject(run);
    wizard::WizardContext& state = project.state;
    const std::string output = (project.top / "output").string();
    const auto build = [&] {
        std::vector<std::string> problems;
        const wizard::PackageFiles files = wizard::GatherPackageFiles(state, false, problems);
        // The context is shared by every run, so each build resets these fields before starting.
        state.build.BuildDir = wizard::MakeStagingFolder(output, 0);
        state.build.BuildFreeBytes = -1;
        state.build.CancelBuild = 0;
        const wizard::BuildTarget target{{}, {}};
        // The && chain stops at the first failing step, and the run is then reported as a failed
        // build.
        return problems.empty() && wizard::CopySupportFiles(state, files, target) &&
               wizard::WriteSetupList(state.build.BuildDir, state.startup.Project, 0, state.build.SetupFileNumber) &&
               wizard::CopyImageFiles(state, files, target) &&
               wizard::PublishPackage(state.build.BuildDir, output + "/GLOWMAR/", files.Targets());
    };
    const auto copy = [&] {
        fs::create_directories(output);
        // The destination does not exist yet, so cp creates GLOWMAR as a copy of the pictures
        // folder, the same place the build publishes to.
        std::optional<platform::ChildProcess> cp =
            platform::StartProcess({"cp", "-r", (project.top / "pictures").string(), output + "/GLOWMAR"});
        return cp && cp->Wait() == 0;
    };
    std::vector<double> builds, copies;
    for (auto _ : run) {
        bool built = false, copied = false;
        fs::remove_all(output);
        builds.push_back(MillisecondsOf(build, built));
        fs::remove_all(output);
        copies.push_back(MillisecondsOf(copy, copied));
        // If both failed, the message names the build.
        if (!built || !copied) run.SkipWithError(built ? "cp -r failed" : "the build failed");
    }
    fs::remove_all(output);
    const double ours = Median(builds), theirs = Median(copies);
    run.counters["build_ms"] = ours;
    run.counters["cp_ms"] = theirs;
    // A value above 1 means the build took longer than cp.
    run.counters["vs_cp"] = ours / theirs;
}
// 200 pictures of 1 MiB and 10,000 of 4 KiB; with 15 iterations, each median is the eighth-fastest
// run.
BENCHMARK(DirectoryBuildBesideCopy)->Args({200, 1 << 20})->Args({10000, 4096})->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
