#include "wizard/core/image_sounds_and_texts.h"

#include "platform/files/folder_listing.h"
#include "platform/files/profile_batch.h"
#include "saverlib/text_routines.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

#include <array>

namespace wizard {

namespace {

bool IsMediaFile(const PageSettingsState& settings, const std::string& name) {
    const std::string upper = saver::UCase(name);
    if (settings.FlashMode == -1) return upper == saver::UCase(settings.FlashFileName);
    constexpr std::array<const char*, 6> kMediaEndings{".MPG", ".MOV", ".AVI", ".GIF", ".BMP", ".JPG"};
    for (const char* ending : kMediaEndings)
        if (upper.ends_with(ending)) return true;
    return false;
}

// The first entry of the image, matched without regard to case.
bool WriteImageSound(platform::ProfileBatch& file, const SoundListState& sound, const std::string& name) {
    const std::string lowered = saver::LCase(name);
    for (std::size_t k = 0; k < static_cast<std::size_t>(sound.SoundCount) && k < kSoundEntryCount; ++k) {
        if (saver::LCase(sound.SoundImageName[k]) != lowered) continue;
        const bool written = WriteSoundEntry(file, sound.SoundImageName[k], sound.SoundFileName[k]);
        return WriteSoundFlag(file, "Flag1_" + sound.SoundImageName[k], sound.SoundLoopFlag[k]) && written;
    }
    return true;
}

}  // namespace

bool WriteImageSoundsAndTexts(WizardContext& wizard, const std::string& folder, const std::function<void()>& pumpEvents) {
    const SoundListState& sound = wizard.sound;
    platform::ProfileBatch file(KeyFileName(wizard.startup.HomeDir, kSaverName));
    bool written = WriteSoundEntry(file, std::nullopt, std::nullopt);
    written = ClearTextRecords(file) && written;
    if (!sound.AllImagesSound.empty()) {
        written = WriteSoundEntry(file, "AllImageFiles", sound.AllImagesSoundName) && written;
        written = WriteSoundFlag(file, "Flag1_All_Images", sound.SoundLoopFlag[0]) && written;
    } else {
        written = WriteSoundEntry(file, "AllImageFiles", std::nullopt) && written;
    }

    for (const std::string& name : platform::ListVisibleFiles(folder).value_or(std::vector<std::string>{})) {
        if (IsMediaFile(wizard.settings, name)) {
            if (sound.AllImagesSound.empty()) written = WriteImageSound(file, sound, name) && written;
            ReadTextRecord(wizard.TextRecord, wizard.startup.WindowsDir, name);
            written = WriteTextRecord(file, wizard.TextRecord, name) && written;
        }
        if (pumpEvents) pumpEvents();
        if (wizard.build.CancelBuild == -1) break;
    }
    return file.Commit() && written;
}

}  // namespace wizard
