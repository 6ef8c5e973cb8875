#pragma once
// What the chosen sounds weigh: the disk estimate and the destination page's size count them.
#include "wizard/core/wizard_state.h"

#include <cstdint>

namespace wizard {

// The all-images sound's bytes while one is chosen, else the sum over the entries in use with a
// file name. A file that is gone counts 0.
std::int64_t TotalSoundBytes(const SoundListState& sound);

}  // namespace wizard
