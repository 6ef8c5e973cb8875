// Feeds any bytes as the settings file to the readers of its sound and text sections. The first
// byte picks the image they are asked about; the rest is the file.
#include "saverlib/sound_sections.h"
#include "saverlib/text_sections.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr const char* kImages[] = {"A1.jpg", "a1.JPG", "clip.avi", "x"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = fuzz::WindowsFolder() + "/";
    if (size == 0) return 0;
    fuzz::WriteFile(folder + "GLOWMAR.INI", fuzz::AsText(data + 1, size - 1));
    saver::SaverContext context;
    context.settings.WindowsDir = folder;
    context.settings.AppName = "glowmar";
    context.settings.ImageDir = "/pics/";
    const std::string image = kImages[data[0] & 3];
    saver::ReadSoundFileCount(context, folder);
    saver::ReadSoundOff(context, folder);
    std::string path;
    saver::ReadImageSound(context, folder, image, path);
    std::int16_t flag = 0;
    saver::ReadSoundFlag(context, folder, image, flag);
    saver::ReadTextRecord(context, folder, image);
    return 0;
}
