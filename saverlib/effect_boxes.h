#pragma once
// The 20 effect check boxes of the settings windows and the rules that keep them in step with the
// 25 effect entries. Toolkit-free so the engine's dialogs and the wizard's page share one copy.
#include "saverlib/settings_state.h"

#include <array>
#include <cstdint>

namespace saver {

inline constexpr int kEffectBoxCount = 20;
inline constexpr int kNoneBox = 0;
inline constexpr int kAllBox = 17;
inline constexpr std::int16_t kRandomEffectType = 99;

using EffectFlagArray = std::array<std::int16_t, kEffectCount>;

// One window's boxes: Check2(0) to Check2(19) as check-box values (1 = checked) and the type the
// last click remembered. A new window starts with every box unchecked and ChosenEffectType 0.
struct EffectBoxes {
    std::array<std::int16_t, kEffectBoxCount> Check2{};
    std::int16_t ChosenEffectType = 0;
};

// A value set from code raises the box's Click, but only when the value changes.
void SetEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int index, std::int16_t value);

// The Click of Check2(index).
void ToggleEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int index);

// Checks the box that stands for an effect type (1 to 25); other numbers do nothing.
void CheckEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int type);

// Sets the boxes of a freshly created window from the entries.
void LoadEffectBoxes(EffectBoxes& boxes, EffectFlagArray& flags);

// Clears the types of every unchecked box; returns the SeOption to store.
std::int16_t SaveEffectBoxes(EffectBoxes& boxes, EffectFlagArray& flags);

}  // namespace saver
