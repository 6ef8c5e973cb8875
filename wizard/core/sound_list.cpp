#include "wizard/core/sound_list.h"

#include "wizard/core/file_bytes.h"

namespace wizard {

std::int64_t TotalSoundBytes(const SoundListState& sound) {
    if (!sound.AllImagesSound.empty())
        return sound.AllImagesSoundName.empty() ? 0 : FileBytes(sound.AllImagesSoundFolder + sound.AllImagesSoundName).value_or(0);
    std::int64_t total = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(sound.SoundCount) && k < kSoundEntryCount; ++k)
        if (!sound.SoundFileName[k].empty()) total += FileBytes(sound.SoundFolder[k] + sound.SoundFileName[k]).value_or(0);
    return total;
}

}  // namespace wizard
