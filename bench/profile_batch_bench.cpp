// Rewriting the sound and text keys of 200 images in a saver settings file: as one batch session,
// as one-key writes (each a read and an atomic replacement of the file), and the bare cost of
// reading the file and replacing it once, which the batch should stay within twice of.
#include "platform/files/profile_batch.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

constexpr int kImageCount = 200;

// The keys a build writes for one image: its sound and loop flag, and five text keys.
void ForEachImageKey(const std::function<void(const char* section, const std::string& key, const std::string& value)>& write) {
    for (int i = 0; i < kImageCount; ++i) {
        const std::string image = "IMAGE" + std::to_string(i) + ".JPG";
        write("csound", image, "sound" + std::to_string(i) + ".wav");
        write("csound", "Flag1_" + image, " 1");
        write("TextRec", image + "_HEADER_0", "A header line of the picture number " + std::to_string(i));
        write("TextRec", image + "_FOOTER_0", "A footer line");
        write("TextRec", image + "_FontSize", " 14, 12");
        write("TextRec", image + "_Color", " 4, 15");
        write("TextRec", image + "_Location", " 1, 2");
    }
}

// A settings file with the keys of an earlier build, removed with the object.
class SaverSettingsFile {
public:
    SaverSettingsFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "profile-batch-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        path_ = folder_ + "/GLOWMAR.INI";
        platform::ProfileBatch file(path_);
        file.Write("GLOWMAR", "ImgDir", "/home/user/pictures/");
        ForEachImageKey([&](const char* section, const std::string& key, const std::string& value) { file.Write(section, key, value); });
        if (!file.Commit()) throw std::runtime_error("cannot write " + path_);
    }
    ~SaverSettingsFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SaverSettingsFile(const SaverSettingsFile&) = delete;
    SaverSettingsFile& operator=(const SaverSettingsFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

void RewriteThroughBatch(benchmark::State& state) {
    const SaverSettingsFile file;
    for (auto _ : state) {
        platform::ProfileBatch batch(file.Path());
        batch.DeleteSection("csound");
        batch.DeleteSection("TextRec");
        ForEachImageKey([&](const char* section, const std::string& key, const std::string& value) { batch.Write(section, key, value); });
        if (!batch.Commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(RewriteThroughBatch)->Unit(benchmark::kMillisecond);

void RewriteThroughOneKeyWrites(benchmark::State& state) {
    const SaverSettingsFile file;
    for (auto _ : state) {
        platform::DeleteProfileSection("csound", file.Path());
        platform::DeleteProfileSection("TextRec", file.Path());
        ForEachImageKey([&](const char* section, const std::string& key, const std::string& value) {
            platform::WriteProfileString(section, key, value, file.Path());
        });
    }
}
BENCHMARK(RewriteThroughOneKeyWrites)->Unit(benchmark::kMillisecond)->Iterations(2);

void PlainReadAndReplace(benchmark::State& state) {
    const SaverSettingsFile file;
    for (auto _ : state) {
        const platform::WholeFile read = platform::ReadWholeFile(file.Path());
        if (!platform::ReplaceFileAtomically(file.Path(), read.bytes, read.permissions)) state.SkipWithError("replace failed");
    }
}
BENCHMARK(PlainReadAndReplace)->Unit(benchmark::kMillisecond);

}  // namespace
