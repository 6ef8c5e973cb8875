#pragma once
// The sounds the sound dialog chose, which the build packs: one sound for all images, or one
// sound for each of up to 200 images, each with its loop flag.
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace wizard {

// The all-images sound's bytes while one is chosen, else the sum over the entries in use with a
// file name. A file that is gone counts 0.
std::int64_t TotalSoundBytes(const SoundListState& sound);

// The folder of path, with its trailing separator, and its bare name.
void SplitSoundPath(const std::string& path, std::string& folder, std::string& name);

// The entry of imageName (matched without regard to case) removed; the entries after it move down.
void RemoveImageSound(SoundListState& sound, const std::string& imageName);

enum class ImageSoundResult { Added, ListFull, NameTaken };
// imageName's entry replaced by, or added as, the last entry: sound path with its loop flag. The
// list holds 200 images; a sound whose bare name another image's sound from another folder already
// has would overwrite that one in the package. Either refusal leaves the list as it was.
ImageSoundResult AddImageSound(SoundListState& sound, const std::string& imageName, const std::string& path,
                               std::int16_t loop);
// One sound for all images: the list holds it alone.
void SetAllImagesSound(SoundListState& sound, const std::string& path, std::int16_t loop);

// The list as the wizard settings' "csound" section of windowsDir & "pelmora.ini" holds it for
// the images of a folder: its all-images sound, else the sounds keyed to imageNames. Returns the
// images left without their sound because an earlier image's sound from another folder has its name.
std::vector<std::string> RebuildSoundList(SoundListState& sound, const std::string& windowsDir, const std::vector<std::string>& imageNames);

// Every image the list's 200 slots still name gets the sound "0" (no file) in the saver settings
// file homeDir & "GLOWMAR.INI", so the engine plays nothing for it; false when the file could not be
// written.
[[nodiscard]] bool ResetImageSounds(const SoundListState& sound, const std::string& homeDir);

}  // namespace wizard
