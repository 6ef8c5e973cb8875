#pragma once
// The ranges the internet-update and default-settings pages can show. A stored value outside
// them (a hand-edited or damaged settings file) is brought inside when a page loads, so it can
// neither end the wizard nor leave a box in a state no click produces.
#include "wizard/core/wizard_state.h"

#include <cstdint>

namespace wizard {

inline constexpr std::int16_t kMinDisplayTime = 2;
inline constexpr std::int16_t kMaxDisplayTime = 180;
inline constexpr std::int16_t kMinTransitionSpeed = 1;
inline constexpr std::int16_t kMaxTransitionSpeed = 10;
inline constexpr std::int16_t kMinUpdateWait = 1;
inline constexpr std::int16_t kMaxUpdateWait = 30;

// 0 stays 0; any other value counts as set, 1.
std::int16_t FlagValue(std::int16_t stored);

// DelayOption, DelayFactor and IntUpdWait clamped to their ranges; IntUpdateFlag, HideUpdateUrl,
// SkipTitleImage and HideEffectsList made 0 or 1.
void KeepPageSettingsInRange(PageSettingsState& settings);

}  // namespace wizard
