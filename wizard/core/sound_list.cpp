/*
 * Keeps the sound dialog's list in SoundListState: either one all-images sound, or up to 200
 * per-image entries held in four parallel arrays. Slots 0 .. SoundCount - 1 are in use.
 * AddImageSound and RemoveImageSound keep those slots packed at the front. RebuildSoundList
 * refills the list from the wizard settings file through one WizardSoundKeys, and ResetImageSounds
 * writes "0" for every named image into the saver's key file in one committed batch.
 */
#include "wizard/core/sound_list.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_batch.h"
#include "saverlib/text_routines.h"
#include "wizard/core/file_bytes.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/wizard_settings.h"

#include <algorithm>

namespace wizard {

namespace {

// SoundCount clamped to 0 .. kSoundEntryCount so it can index the arrays: -3 gives 0 and 250 gives
// 200. Every loop here takes its bound from this.
std::size_t EntriesInUse(const SoundListState& sound) {
    return std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int16_t>(sound.SoundCount, 0)), kSoundEntryCount);
}

// Empties the three texts of slot k; its loop flag stays, and the next add or shift overwrites it.
void ClearEntry(SoundListState& sound, std::size_t k) {
    sound.SoundImageName[k].clear();
    sound.SoundFileName[k].clear();
    sound.SoundFolder[k].clear();
}

}  // namespace

std::int64_t TotalSoundBytes(const SoundListState& sound) {
    // An all-images sound decides alone, so the per-image slots are not summed then. An empty bare
    // name gives 0 without touching the disk.
    if (!sound.AllImagesSound.empty())
        return sound.AllImagesSoundName.empty() ? 0 : FileBytes(sound.AllImagesSoundFolder + sound.AllImagesSoundName).value_or(0);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < EntriesInUse(sound); ++k)
        if (!sound.SoundFileName[k].empty()) total += FileBytes(sound.SoundFolder[k] + sound.SoundFileName[k]).value_or(0);
    return total;
}

void SplitSoundPath(const std::string& path, std::string& folder, std::string& name) {
    // Both halves are cut at the one position FindLastOccurrence reports for the last separator,
    // so the folder part ends exactly where the name part starts.
    const auto p = static_cast<std::size_t>(saver::FindLastOccurrence(path, std::string(1, platform::kPathSeparator)));
    folder = path.substr(0, p);
    name = path.substr(p);
}

void RemoveImageSound(SoundListState& sound, const std::string& imageName) {
    const std::string wanted = saver::LCase(imageName);
    bool matched = false;
    // One pass clears the first slot whose image matches without regard to case and moves each
    // later slot down one. Example: A, B, C with B removed become A, C, with slot 2 cleared. The
    // bound still uses the old SoundCount, which drops only after the loop, so the last slot is
    // reached.
    for (std::size_t k = 0; k < EntriesInUse(sound); ++k) {
        if (!matched && saver::LCase(sound.SoundImageName[k]) == wanted) {
            ClearEntry(sound, k);
            matched = true;
        } else if (matched) {
            sound.SoundImageName[k - 1] = std::move(sound.SoundImageName[k]);
            sound.SoundFileName[k - 1] = std::move(sound.SoundFileName[k]);
            sound.SoundFolder[k - 1] = std::move(sound.SoundFolder[k]);
            sound.SoundLoopFlag[k - 1] = sound.SoundLoopFlag[k];
            ClearEntry(sound, k);
        }
    }
    // Only one entry is removed even if the name were listed twice; a later duplicate just moves
    // down.
    if (matched) --sound.SoundCount;
}

ImageSoundResult AddImageSound(SoundListState& sound, const std::string& imageName, const std::string& path,
                               std::int16_t loop) {
    std::string folder, name;
    SplitSoundPath(path, folder, name);
    const std::string image = saver::LCase(imageName);
    bool listed = false;
    // The image's own entry is skipped, so replacing its sound with one of the same name is no
    // clash. Names compare without regard to case and folders exactly, so the same name from the
    // same folder is allowed.
    for (std::size_t k = 0; k < EntriesInUse(sound); ++k) {
        if (saver::LCase(sound.SoundImageName[k]) == image) {
            listed = true;
            continue;
        }
        if (saver::LCase(sound.SoundFileName[k]) == saver::LCase(name) && sound.SoundFolder[k] != folder) return ImageSoundResult::NameTaken;
    }
    // A full list refuses only a new image. An image already listed frees its slot in the removal
    // below: with 200 in use, the removal leaves 199 and the entry goes into slot 199 again.
    if (!listed && EntriesInUse(sound) >= kSoundEntryCount) return ImageSoundResult::ListFull;
    RemoveImageSound(sound, imageName);
    // After the removal the first free slot is at the count, so the entry always lands last.
    const std::size_t k = EntriesInUse(sound);
    ++sound.SoundCount;
    sound.SoundFolder[k] = folder;
    sound.SoundFileName[k] = name;
    sound.SoundImageName[k] = imageName;
    sound.SoundLoopFlag[k] = loop;
    return ImageSoundResult::Added;
}

void SetAllImagesSound(SoundListState& sound, const std::string& path, std::int16_t loop) {
    sound.AllImagesSound = path;
    // Count 1 marks the all-images choice, and slot 0 carries its loop flag; the per-image slots
    // are not touched.
    sound.SoundCount = 1;
    SplitSoundPath(path, sound.AllImagesSoundFolder, sound.AllImagesSoundName);
    sound.SoundLoopFlag[0] = loop;
}

std::vector<std::string> RebuildSoundList(SoundListState& sound, const std::string& windowsDir,
                                          const std::vector<std::string>& imageNames) {
    // Everything is reset except SoundOff, which the dialog keeps apart from the list.
    const std::int16_t soundOff = sound.SoundOff;
    sound = SoundListState{};
    sound.SoundOff = soundOff;
    // Read once: a folder of thousands of pictures asks for thousands of keys.
    WizardSoundKeys keys(windowsDir);
    // This read stores the all-images sound in sound.AllImagesSound when the file has one. Its
    // flag is then read under the separate key "All_Images".
    const std::string allImages = keys.ReadImageSound(sound, "AllImageFiles");
    if (!sound.AllImagesSound.empty()) {
        SetAllImagesSound(sound, allImages, keys.ReadSoundFlag(sound, "All_Images"));
        return {};
    }
    std::vector<std::string> nameTaken;
    // An image refused as NameTaken is collected and the scan goes on; one refused as ListFull is
    // neither added nor reported.
    for (const std::string& image : imageNames) {
        const std::string path = keys.ReadImageSound(sound, image);
        if (!path.empty() && AddImageSound(sound, image, path, keys.ReadSoundFlag(sound, image)) == ImageSoundResult::NameTaken)
            nameTaken.push_back(image);
    }
    return nameTaken;
}

bool ResetImageSounds(const SoundListState& sound, const std::string& homeDir) {
    platform::ProfileBatch file(KeyFileName(homeDir, kSaverName));
    bool written = true;
    // All 200 slots are walked, not only those in use, so any name still left there is reset. The
    // write comes before && so every image is tried even after a failure, and Commit likewise runs
    // before written is checked.
    for (const std::string& image : sound.SoundImageName)
        if (!image.empty()) written = WriteSoundEntry(file, image, "0") && written;
    return file.Commit() && written;
}

}  // namespace wizard
