/*
 * Rebuilds the sound and text sections of the project's saver settings file in one ProfileBatch.
 * The common texts and the all-images sound go first. Then each media file of the folder gets its
 * own sound and its own texts, unless the common ones apply or its name cannot be a key. Each
 * write runs even after an earlier one failed, and the result ANDs them all.
 */
#include "wizard/core/image_sounds_and_texts.h"

#include "platform/files/folder_listing.h"
#include "platform/files/profile_batch.h"
#include "saverlib/image_list.h"
#include "saverlib/text_routines.h"
#include "saverlib/text_sections.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/settings_key_names.h"
#include "wizard/core/wizard_settings.h"

#include <algorithm>

namespace wizard {

namespace {

bool IsMediaFile(const PageSettingsState& settings, const std::string& name) {
    // In projector mode only the projector file counts, matched without regard to case.
    if (settings.FlashMode == -1) return saver::UCase(name) == saver::UCase(settings.FlashFileName);
    return saver::IsImageFileName(name);
}

// The first entry of the image, matched without regard to case.
bool WriteImageSound(platform::ProfileBatch& file, const SoundListState& sound, const std::string& name) {
    const std::string lowered = saver::LCase(name);
    // Bounded by SoundCount and by the entry array's size, whichever is smaller.
    for (std::size_t k = 0; k < static_cast<std::size_t>(sound.SoundCount) && k < kSoundEntryCount; ++k) {
        if (saver::LCase(sound.SoundImageName[k]) != lowered) continue;
        const bool written = WriteSoundEntry(file, sound.SoundImageName[k], sound.SoundFileName[k]);
        // The loop flag is written even when the entry failed, because the write comes before the
        // && with that result.
        return WriteSoundFlag(file, "Flag1_" + sound.SoundImageName[k], sound.SoundLoopFlag[k]) && written;
    }
    return true;
}

}  // namespace

bool WriteImageSoundsAndTexts(WizardContext& wizard, const std::string& folder, const std::function<void()>& pumpEvents) {
    const SoundListState& sound = wizard.sound;
    platform::ProfileBatch file(KeyFileName(wizard.startup.HomeDir, kSaverName));
    bool written = WriteSoundEntry(file, std::nullopt, std::nullopt);
    // Putting the call before "&& written" keeps a failure from skipping the later writes.
    written = ClearTextRecords(file) && written;
    // The common texts go once; the pictures' own groups stay out while they do not apply.
    saver::ImageTextRecord& text = wizard.TextRecord;
    ReadTextGroup(text, wizard.startup.WindowsDir, saver::kCommonTextPrefix);
    const bool commonText = text.CommonTextFlag == 1;
    written = WriteTextFlag(file, text.CommonTextFlag) && written;
    if (commonText) written = WriteTextGroup(file, text, saver::kCommonTextPrefix) && written;
    if (!sound.AllImagesSound.empty()) {
        written = WriteSoundEntry(file, "AllImageFiles", sound.AllImagesSoundName) && written;
        written = WriteSoundFlag(file, "Flag1_All_Images", sound.SoundLoopFlag[0]) && written;
    } else {
        written = WriteSoundEntry(file, "AllImageFiles", std::nullopt) && written;
    }

    std::vector<std::string> media = platform::ListVisibleFiles(folder).value_or(std::vector<std::string>{});
    std::erase_if(media, [&](const std::string& name) { return !IsMediaFile(wizard.settings, name); });
    // Keys under a name the settings files cannot tell from another's would be the other file's.
    const std::vector<std::string> unfit = NamesUnfitForKeys(media, KeyUse::All);
    const std::vector<std::string> unfitForTexts = NamesUnfitForKeys(media, KeyUse::Texts);
    for (const std::string& name : media) {
        // Per-image sounds are written only when there is no all-images sound.
        if (sound.AllImagesSound.empty() && std::find(unfit.begin(), unfit.end(), name) == unfit.end())
            written = WriteImageSound(file, sound, name) && written;
        if (!commonText && std::find(unfitForTexts.begin(), unfitForTexts.end(), name) == unfitForTexts.end()) {
            // The shared record is reloaded for each file, overwriting the common group read
            // earlier; that group is not used on this path.
            ReadTextGroup(text, wizard.startup.WindowsDir, name);
            written = WriteTextGroup(file, text, name) && written;
        }
        if (pumpEvents) pumpEvents();
        // The check comes after the pump, so the file just handled is kept.
        if (wizard.build.CancelBuild == -1) break;
    }
    // Commit comes first in the expression, so the file is replaced even when a single key failed.
    return file.Commit() && written;
}

}  // namespace wizard
