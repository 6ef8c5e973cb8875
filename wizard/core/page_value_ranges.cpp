/*
 * Brings loaded page settings inside the pages' ranges: three numbers are clamped to their bounds
 * and four flags are folded to 0 or 1.
 */
#include "wizard/core/page_value_ranges.h"

#include <algorithm>

namespace wizard {

std::int16_t FlagValue(std::int16_t stored) { return stored == 0 ? 0 : 1; }

void KeepPageSettingsInRange(PageSettingsState& settings) {
    // A stored DelayOption of 500 comes back as 180, and one of 0 as 2.
    settings.DelayOption = std::clamp(settings.DelayOption, kMinDisplayTime, kMaxDisplayTime);
    settings.DelayFactor = std::clamp(settings.DelayFactor, kMinTransitionSpeed, kMaxTransitionSpeed);
    settings.IntUpdWait = std::clamp(settings.IntUpdWait, kMinUpdateWait, kMaxUpdateWait);
    for (std::int16_t* flag : {&settings.IntUpdateFlag, &settings.HideUpdateUrl, &settings.SkipTitleImage,
                               &settings.HideEffectsList})
        *flag = FlagValue(*flag);
}

}  // namespace wizard
