/*
 * Tests the effect box rules on plain data. EffectBoxes holds one Check2 value per box, and
 * LoadEffectBoxes checks boxes from a flags array where -1 at index t-1 enables type t.
 * SetEffectBox sets one box and cascades to None, All and the flags, and SaveEffectBoxes rewrites
 * the flags and returns the option value to store. Window stands for a form that loads once and
 * then takes clicks. The last test takes the same path from a settings file through
 * ReadEffectFlags to a committed KeyBatch.
 */
#include "platform/files/file_names.h"
#include "saverlib/effect_boxes.h"
#include "saverlib/main_settings.h"
#include "saverlib/text_routines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace saver;

using Types = std::set<int>;
using Boxes = std::set<int>;

// Box indices by caption.
constexpr int kCurtains = 1, kBlinds = 6, kSpiral = 7, kDiagonal = 8, kZoom = 14, kCircleOut = 18, kRainDrops = 19;

// Gives the 1-based type number of each flag entry equal to -1.
Types EnabledTypes(const EffectFlagArray& flags) {
    Types types;
    for (int k = 0; k < kEffectCount; ++k)
        if (flags[static_cast<std::size_t>(k)] == -1) types.insert(k + 1);
    return types;
}

// Inverse of EnabledTypes: the listed types become -1 and every other entry stays 0.
EffectFlagArray FlagsOf(const Types& types) {
    EffectFlagArray flags{};
    for (int type : types) flags[static_cast<std::size_t>(type - 1)] = -1;
    return flags;
}

// Only a box value of exactly 1 counts as checked.
Boxes CheckedBoxes(const EffectBoxes& boxes) {
    Boxes checked;
    for (int i = 0; i < kEffectBoxCount; ++i)
        if (boxes.Check2[static_cast<std::size_t>(i)] == 1) checked.insert(i);
    return checked;
}

// Inclusive range minus the given numbers; Range(1, 19, {kAllBox}) is every box from Curtains up
// except All.
Types Range(int from, int to, const Types& without = {}) {
    Types types;
    for (int t = from; t <= to; ++t)
        if (!without.count(t)) types.insert(t);
    return types;
}

// A window as it loads: boxes from the stored entries.
struct Window {
    // Loads the boxes at once from the stored flags, as a form does when it opens.
    explicit Window(const Types& stored = {}) : flags(FlagsOf(stored)) { LoadEffectBoxes(boxes, flags); }
    // What the user's click does: the value flips and Click runs.
    void Click(int index) {
        // 1 minus the value flips 0 and 1, and SetEffectBox then runs the cascade for that box.
        SetEffectBox(boxes, flags, index, static_cast<std::int16_t>(1 - boxes.Check2[static_cast<std::size_t>(index)]));
    }
    EffectBoxes boxes;
    EffectFlagArray flags;
};

struct ClickCase {
    const char* name;
    std::vector<int> clicks;
    Boxes checked;       // after the clicks
    Types saved;         // entries that are -1 after OK
    std::int16_t seOption;
};

// seOption is 99 when several boxes stay checked; otherwise it follows the box whose click ran
// last, even a click that unchecked it, and it is 0 when only None was toggled. A group box saves
// every type of its group and gives the first one.
TEST(EffectBoxes, ClicksThenOkGiveTheStoredEffects) {
    const Boxes allButAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};
    const ClickCase cases[] = {
        {"zoom alone", {kZoom}, {kZoom}, {21}, 21},
        {"group box", {kDiagonal}, {kDiagonal}, {18, 19, 20}, 18},
        {"two groups, last remembered", {kDiagonal, kBlinds}, {kDiagonal, kBlinds}, {4, 5, 18, 19, 20}, 99},
        {"two single boxes", {kCircleOut, kRainDrops}, {kCircleOut, kRainDrops}, {24, 25}, 99},
        {"all", {kAllBox}, Range(1, 19), Range(2, 25), 99},
        // Each box None unchecks runs its own click, so the last of them is remembered.
        {"none after others", {kZoom, kCurtains, kNoneBox}, {kNoneBox}, {1}, 21},
        {"none after all", {kAllBox, kNoneBox}, {kNoneBox}, {1}, 25},
        {"unchecking while all is on", {kAllBox, kSpiral}, Range(1, 19, {kAllBox, kSpiral}), Range(2, 25, {17}), 99},
        {"unchecking all itself", {kAllBox, kAllBox}, allButAll, Range(2, 25), 99},
        {"unchecking the only box", {kZoom, kZoom}, {}, {}, 21},
        {"unchecking none", {kNoneBox}, {}, {}, 0},
    };
    for (const ClickCase& c : cases) {
        Window window;
        for (int index : c.clicks) window.Click(index);
        EXPECT_EQ(CheckedBoxes(window.boxes), c.checked) << c.name;
        const std::int16_t seOption = SaveEffectBoxes(window.boxes, window.flags);
        EXPECT_EQ(EnabledTypes(window.flags), c.saved) << c.name;
        EXPECT_EQ(seOption, c.seOption) << c.name;
    }
}

struct LoadCase {
    Types stored;
    Boxes checked;
    Types entries;  // after loading
    std::int16_t chosen;
};

// Loading widens each enabled type to its whole group, drops type 1 when any other type is on, and
// checks None with type 1 when nothing is stored; All is never checked, even when every type is
// stored.
TEST(EffectBoxes, LoadChecksTheBoxOfEachEnabledType) {
    const LoadCase cases[] = {
        {{}, {kNoneBox}, {1}, 0},
        {{1}, {kNoneBox}, {1}, 0},
        {{8}, {kCurtains}, {2, 8}, 2},
        {{1, 21}, {kZoom}, {21}, 21},
        {{19, 24}, {kDiagonal, kCircleOut}, {18, 19, 20, 24}, 24},
        {Range(1, 25), Range(1, 19, {kAllBox}), Range(2, 25), 25},
    };
    for (const LoadCase& c : cases) {
        const Window window(c.stored);
        EXPECT_EQ(CheckedBoxes(window.boxes), c.checked) << c.stored.size();
        EXPECT_EQ(EnabledTypes(window.flags), c.entries) << c.stored.size();
        EXPECT_EQ(window.boxes.ChosenEffectType, c.chosen) << c.stored.size();
    }
}

TEST(EffectBoxes, SavedEntriesLoadBackToTheSameBoxes) {
    for (int index = 0; index < kEffectBoxCount; ++index) {
        Window first;
        // A fresh window already has None checked, so clicking None would uncheck it.
        if (index != kNoneBox) first.Click(index);
        SaveEffectBoxes(first.boxes, first.flags);

        const Window second(EnabledTypes(first.flags));
        Boxes expected = CheckedBoxes(first.boxes);
        expected.erase(kAllBox);  // loading never checks "All"
        EXPECT_EQ(CheckedBoxes(second.boxes), expected) << index;
        EXPECT_EQ(second.flags, first.flags) << index;
    }
}

// Numbers outside 1 to 25 leave both the boxes and the flags as they were.
TEST(EffectBoxes, CheckEffectBoxIgnoresNumbersThatAreNoType) {
    for (int type : {0, -1, 26, 99}) {
        Window window({21});
        const EffectBoxes before = window.boxes;
        CheckEffectBox(window.boxes, window.flags, type);
        EXPECT_EQ(window.boxes.Check2, before.Check2) << type;
        EXPECT_EQ(EnabledTypes(window.flags), Types{21}) << type;
    }
}

// Every box set either way from several starting states ends in a state where the cascade has
// settled: setting the same value again changes nothing, and None and All agree with the others.
TEST(EffectBoxes, CascadeSettles) {
    // Starting states: nothing stored, every type stored, and each box clicked once on a fresh
    // window.
    std::vector<Window> starts = {Window(), Window(Range(1, 25))};
    for (int index = 0; index < kEffectBoxCount; ++index) {
        starts.emplace_back();
        starts.back().Click(index);
    }
    for (const Window& start : starts)
        for (int index = 0; index < kEffectBoxCount; ++index)
            for (std::int16_t value : {0, 1}) {
                // Copying each start lets every trial begin from the same state.
                Window window = start;
                SetEffectBox(window.boxes, window.flags, index, value);
                const Window settled = window;
                // Setting the same value a second time must change neither boxes nor flags.
                SetEffectBox(window.boxes, window.flags, index, value);
                EXPECT_EQ(window.boxes.Check2, settled.boxes.Check2);
                EXPECT_EQ(window.flags, settled.flags);

                const Boxes checked = CheckedBoxes(window.boxes);
                if (checked.count(kNoneBox)) {
                    EXPECT_EQ(checked, Boxes{kNoneBox}) << index << value;
                }
                if (checked.count(kAllBox)) {
                    EXPECT_EQ(checked, Range(1, 19)) << index << value;
                }
            }
}

// A window without a visible effect list still passes its boxes through the rules at OK.
TEST(EffectBoxes, StoredGroupMemberIsWrittenBackAsTheWholeGroup) {
    testsupport::TempFolder temp;
    // Only entry Se007 is stored, which loads as flags[7], type 8.
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nSe007=-1\n");
    SettingsState settings;
    settings.WindowsDir = GetWindowsDir();
    settings.AppName = "glowmar";
    ReadEffectFlags(settings);

    EffectBoxes boxes;
    LoadEffectBoxes(boxes, settings.EffectFlags);
    settings.SeOption = SaveEffectBoxes(boxes, settings.EffectFlags);
    KeyBatch keys = EngineKeys(settings);
    WriteSeOption(keys, settings);
    WriteEffectFlags(keys, settings);
    ASSERT_TRUE(keys.Commit());

    // ResolveFileName finds the file under the name it has on disk; cutting the temporary path and
    // its slash gives temp.Read a relative name.
    const std::string bytes =
        temp.Read(platform::ResolveFileName(temp.File("windows/GLOWMAR.INI")).substr(temp.Path().size() + 1));
    // Lines are checked as written, leading blank included: SeOption 2 from the Curtains group,
    // Se001 and Se007 enabled, and the other entries 0.
    for (const char* line : {"SeOption= 2\n", "Se000= 0\n", "Se001=-1\n", "Se002= 0\n", "Se007=-1\n", "Se024= 0\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line << bytes;
}

}  // namespace
