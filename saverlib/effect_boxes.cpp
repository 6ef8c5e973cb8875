/*
 * Keeps the effect check boxes (Check2, 1 for checked) and the flag array (kEnabled for an enabled
 * entry) in step. SetEffectBox changes one box and, as a click would, runs ToggleEffectBox, which
 * updates the flags and may set the All and None boxes through SetEffectBox again; the equal-value
 * check there ends that recursion. LoadEffectBoxes checks boxes from the flags, and
 * SaveEffectBoxes clears the flags of unchecked boxes and picks the type to remember.
 */
#include "saverlib/effect_boxes.h"

#include <cstddef>

namespace saver {

namespace {

constexpr std::int16_t kEnabled = -1;

// The types a box stands for (0 ends the list) and the type its click remembers. "All" has its
// own rule and no list; "None" remembers nothing.
struct BoxTypes {
    std::array<std::int16_t, 3> types;
    std::int16_t remembered;
};

// Indexed by box: box 8, for one, covers types 18, 19 and 20 and remembers 18; a type t lives in
// flag entry t - 1.
constexpr std::array<BoxTypes, kEffectBoxCount> kBoxTypes{{
    {{1, 0, 0}, 0},     {{2, 8, 0}, 2},   {{3, 7, 0}, 3},   {{6, 0, 0}, 6},   {{11, 12, 0}, 11},
    {{10, 0, 0}, 10},   {{4, 5, 0}, 4},   {{17, 0, 0}, 17}, {{18, 19, 20}, 18}, {{9, 0, 0}, 9},
    {{15, 0, 0}, 15},   {{16, 0, 0}, 16}, {{13, 0, 0}, 13}, {{14, 0, 0}, 14}, {{21, 0, 0}, 21},
    {{22, 0, 0}, 22},   {{23, 0, 0}, 23}, {{0, 0, 0}, kRandomEffectType}, {{24, 0, 0}, 24},
    {{25, 0, 0}, 25},
}};

std::int16_t& Entry(EffectFlagArray& flags, int k) { return flags[static_cast<std::size_t>(k)]; }

bool Checked(const EffectBoxes& boxes, int index) { return boxes.Check2[static_cast<std::size_t>(index)] == 1; }

// "None" and "All" set entries 1 to 24 and, where a box exists, box k with them.
void SetAllButNone(EffectBoxes& boxes, EffectFlagArray& flags, std::int16_t entry, std::int16_t box) {
    // Entry 0 is left to the callers, which set it for None.
    for (int k = 1; k < kEffectCount; ++k) {
        Entry(flags, k) = entry;
        if (k < kEffectBoxCount) SetEffectBox(boxes, flags, k, box);
    }
}

}  // namespace

void SetEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int index, std::int16_t value) {
    std::int16_t& box = boxes.Check2[static_cast<std::size_t>(index)];
    if (box == value) return;
    box = value;
    ToggleEffectBox(boxes, flags, index);
}

void ToggleEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int index) {
    // Unchecking a box other than None and All first unchecks All.
    if (!Checked(boxes, index) && index != kNoneBox && index != kAllBox) SetEffectBox(boxes, flags, kAllBox, 0);

    if (index == kNoneBox) {
        if (Checked(boxes, index)) {
            Entry(flags, 0) = kEnabled;
            SetAllButNone(boxes, flags, 0, 0);
        } else {
            Entry(flags, 0) = 0;
        }
    } else if (index == kAllBox) {
        if (Checked(boxes, index)) {
            SetAllButNone(boxes, flags, kEnabled, 1);
            boxes.ChosenEffectType = kRandomEffectType;
        }
    } else {
        const BoxTypes& box = kBoxTypes[static_cast<std::size_t>(index)];
        // The remembered type is set on unchecking too: unchecking box 1 clears entries 1 and 7
        // and still remembers 2.
        const std::int16_t value = Checked(boxes, index) ? kEnabled : 0;
        for (std::int16_t type : box.types)
            if (type != 0) Entry(flags, type - 1) = value;
        boxes.ChosenEffectType = box.remembered;
    }

    if (index != kNoneBox && Checked(boxes, index)) {
        SetEffectBox(boxes, flags, kNoneBox, 0);
        Entry(flags, 0) = 0;
    }
}

void CheckEffectBox(EffectBoxes& boxes, EffectFlagArray& flags, int type) {
    // Type 0 is ignored because 0 pads every shorter list and would match the first such box.
    if (type == 0) return;
    for (int index = 0; index < kEffectBoxCount; ++index)
        for (std::int16_t boxType : kBoxTypes[static_cast<std::size_t>(index)].types)
            if (boxType == type) {
                SetEffectBox(boxes, flags, index, 1);
                return;
            }
}

void LoadEffectBoxes(EffectBoxes& boxes, EffectFlagArray& flags) {
    bool anyEnabled = false;
    for (int k = 1; k < kEffectCount; ++k) {
        if (Entry(flags, k) != kEnabled) continue;
        anyEnabled = true;
        CheckEffectBox(boxes, flags, k + 1);
    }
    // With no entry from 1 on enabled, the box for type 1 is checked.
    if (!anyEnabled) CheckEffectBox(boxes, flags, 1);
}

std::int16_t SaveEffectBoxes(EffectBoxes& boxes, EffectFlagArray& flags) {
    int count = 0;
    // Box 0 is neither counted nor cleared; two or more checked boxes make the choice random.
    for (int index = 1; index < kEffectBoxCount; ++index) {
        if (Checked(boxes, index)) {
            ++count;
            continue;
        }
        // As if just unchecked, but the remembered type stays.
        const std::int16_t chosen = boxes.ChosenEffectType;
        ToggleEffectBox(boxes, flags, index);
        boxes.ChosenEffectType = chosen;
    }
    return count >= 2 ? kRandomEffectType : boxes.ChosenEffectType;
}

}  // namespace saver
