// The settings dialog's OK on a large settings file (the text keys of many pictures): its 32 keys
// written as one batch, as OK writes them, against the one-key writes of each key (each a read and
// an atomic replacement of the whole file). The argument is the file's size in MB; a settings
// file may hold 8 MB at most.
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/sound_sections.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A Windows folder with a GLOWMAR.INI of about megabytes MB, removed with the object.
class LargeSettings {
public:
    explicit LargeSettings(std::int64_t megabytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "options-save-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        settings.WindowsDir = folder_ + "/";
        settings.AppName = "glowmar";
        settings.ImageDir = "/home/user/pictures/";
        std::string text = "[GLOWMAR]\nImgDir=/home/user/pictures/\nDelayOption= 8\n[TextRec]\n";
        for (int i = 0; static_cast<std::int64_t>(text.size()) < megabytes * 1024 * 1024; ++i)
            text += "IMAGE" + std::to_string(i) + ".JPG_HEADER_0=A header line of the picture number " + std::to_string(i) + "\n";
        text += "[csound]\nSoundFileCount= 2\n";
        std::ofstream(folder_ + "/GLOWMAR.INI", std::ios::binary) << text;
    }
    ~LargeSettings() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    LargeSettings(const LargeSettings&) = delete;
    LargeSettings& operator=(const LargeSettings&) = delete;

    saver::SaverContext context;
    saver::SettingsState& settings = context.settings;

private:
    std::string folder_;
};

void OkAsOneBatch(benchmark::State& state) {
    LargeSettings file(state.range(0));
    const saver::SettingsState& s = file.settings;
    for (auto _ : state) {
        saver::KeyBatch keys = saver::EngineKeys(s);
        saver::WriteDelayOption(keys, s);
        saver::WriteDelayFactor(keys, s);
        saver::WriteImgOrder(keys, s);
        saver::WriteSeOption(keys, s);
        saver::WriteEffectFlags(keys, s);
        saver::WriteImgDir(keys, s);
        saver::WriteEnlargeImage(keys, s);
        saver::WriteSoundOff(keys, file.context);
        if (!keys.Commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(OkAsOneBatch)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond);

// The same keys in the same order, each written on its own as OK wrote them before.
void OkAsOneKeyWrites(benchmark::State& state) {
    LargeSettings file(state.range(0));
    const saver::SettingsState& s = file.settings;
    const std::string path = saver::SettingsFileName(s, s.WindowsDir);
    for (auto _ : state) {
        bool written = saver::WriteKeyNumber(path, saver::kMainSection, "DelayOption", s.DelayOption);
        written = saver::WriteKeyNumber(path, saver::kMainSection, "DelayFactor", s.DelayFactor) && written;
        written = saver::WriteKeyNumber(path, saver::kMainSection, "ImgOrder", s.ImgOrder) && written;
        written = saver::WriteKeyNumber(path, saver::kMainSection, "SeOption", s.SeOption) && written;
        for (int i = 0; i < saver::kEffectCount; ++i)
            written = saver::WriteKeyNumber(path, saver::kMainSection, saver::EffectKey(i), s.EffectFlags[static_cast<std::size_t>(i)]) && written;
        written = saver::WriteKey(path, saver::kMainSection, "ImgDir", s.ImageDir) && written;
        written = saver::WriteKeyNumber(path, saver::kMainSection, "EnlargeImage", s.EnlargeImage) && written;
        written = saver::WriteKeyNumber(path, saver::kSoundSection, "SOUNDOFF", file.context.sound.SoundOff) && written;
        if (!written) state.SkipWithError("a write failed");
    }
}
BENCHMARK(OkAsOneKeyWrites)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
