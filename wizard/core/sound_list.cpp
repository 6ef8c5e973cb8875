#include "wizard/core/sound_list.h"

#include <filesystem>
#include <system_error>

namespace wizard {

namespace {

std::int64_t FileBytes(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t TotalSoundBytes(const SoundListState& sound) {
    if (!sound.AllImagesSound.empty())
        return sound.AllImagesSoundName.empty() ? 0 : FileBytes(sound.AllImagesSoundFolder + sound.AllImagesSoundName);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(sound.SoundCount) && k < kSoundEntryCount; ++k)
        if (!sound.SoundFileName[k].empty()) total += FileBytes(sound.SoundFolder[k] + sound.SoundFileName[k]);
    return total;
}

}  // namespace wizard
