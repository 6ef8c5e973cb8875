/*
 * Tests the widget form of the effect boxes. EffectBoxControls creates one check box per effect
 * box on a parent frame, captioned from the Engine or the Wizard set, and works on a flags array
 * the caller owns, where -1 at index t-1 enables type t. A mouse click or SetValue on a box runs
 * the rules that check or uncheck other boxes and rewrite those flags. LoadEffectBoxes sets the
 * boxes from the flags, and SaveEffectBoxes rewrites the flags and returns the chosen type.
 */
#include "saverlib/forms/effect_box_controls.h"

#include "platform/forms/form_check_box.h"
#include "platform/forms/form_geometry.h"

#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

using saver::EffectBoxCaptions;
using saver::EffectBoxControls;

// Box indices, not effect types; All is box 17 and None box 0.
constexpr int kNone = 0, kStripes = 4, kFloatFill = 11, kZoom = 14, kAll = 17, kRainDrops = 19;

// Gives the 1-based type number of each flag entry equal to -1.
std::set<int> EnabledTypes(const saver::EffectFlagArray& flags) {
    std::set<int> types;
    for (int k = 0; k < saver::kEffectCount; ++k)
        if (flags[static_cast<std::size_t>(k)] == -1) types.insert(k + 1);
    return types;
}

std::set<int> CheckedBoxes(const EffectBoxControls& boxes) {
    std::set<int> checked;
    for (int i = 0; i < saver::kEffectBoxCount; ++i)
        if (boxes.Check2[static_cast<std::size_t>(i)]->isChecked()) checked.insert(i);
    return checked;
}

// Only three captions differ between the two sets. Positions are in twips: columns start at 240,
// 1800 and 5280 across the tested boxes, and rows lie 375 apart from 360 down.
TEST(EffectBoxControls, EachProgramNamesItsBoxesAndTheyStandInFourColumns) {
    const struct {
        int box;
        const char* engine;
        const char* wizard;
    } differing[] = {{kStripes, "Stripes", "Strips"}, {kFloatFill, "Float - Fill", "Float Fill"}, {kRainDrops, "Rain Drops", "Raindrops"}};
    QWidget frame;
    saver::EffectFlagArray flags{};
    // Both controls share one frame and one flags array, which no call changes here.
    EffectBoxControls engine(&frame, EffectBoxCaptions::Engine, flags);
    EffectBoxControls wizard(&frame, EffectBoxCaptions::Wizard, flags);
    for (const auto& c : differing) {
        EXPECT_EQ(engine.Check2[c.box]->text(), c.engine);
        EXPECT_EQ(wizard.Check2[c.box]->text(), c.wizard);
    }
    EXPECT_EQ(wizard.Check2[kZoom]->text(), "Zoom");
    EXPECT_EQ(engine.Check2[kNone]->objectName(), "Check2(0)");

    const auto at = [&](int box) { return QPoint(platform::LeftTwips(engine.Check2[box]), platform::TopTwips(engine.Check2[box])); };
    EXPECT_EQ(at(1), QPoint(240, 360)) << "Curtains heads the first column";
    EXPECT_EQ(at(7), QPoint(1800, 360));
    EXPECT_EQ(at(18), QPoint(1800, 360 + 2 * 375)) << "Circle - Out after Diagonal";
    EXPECT_EQ(at(kAll), QPoint(5280, 360));
    EXPECT_EQ(at(kNone), QPoint(5280, 360 + 375));
    for (const platform::FormCheckBox* box : engine.Check2) EXPECT_FALSE(box->isChecked());
}

TEST(EffectBoxControls, ClicksRunTheRulesOnTheProgramsFlagsAndSaveDerivesTheChoice) {
    QWidget frame;
    saver::EffectFlagArray flags{};
    flags[7] = -1;  // type 8 alone: loading widens it to the Curtains box, types 2 and 8
    EffectBoxControls boxes(&frame, EffectBoxCaptions::Wizard, flags);
    boxes.LoadEffectBoxes();
    // Loading checks only the Curtains box and writes type 2 into the flags beside 8.
    EXPECT_EQ(CheckedBoxes(boxes), std::set<int>{1});
    EXPECT_EQ(EnabledTypes(flags), (std::set<int>{2, 8}));
    EXPECT_EQ(boxes.ChosenEffectType(), 2);

    frame.show();
    // A real mouse click needs the frame shown; it lands six pixels from the box's left edge at
    // half its height and adds type 21 through the widget's own toggle.
    QTest::mouseClick(boxes.Check2[kZoom], Qt::LeftButton, {}, QPoint(6, boxes.Check2[kZoom]->height() / 2));
    EXPECT_EQ(CheckedBoxes(boxes), (std::set<int>{1, kZoom}));
    EXPECT_EQ(EnabledTypes(flags), (std::set<int>{2, 8, 21}));

    // SetValue runs the same cascade as a click: checking None clears every other box and leaves
    // only type 1 enabled.
    boxes.Check2[kNone]->SetValue(1);
    EXPECT_EQ(CheckedBoxes(boxes), std::set<int>{kNone}) << "the cascade unchecks the others";
    EXPECT_EQ(EnabledTypes(flags), std::set<int>{1});
    boxes.Check2[kAll]->SetValue(1);
    // All enables 24 types and makes the chosen type kRandomEffectType.
    EXPECT_EQ(EnabledTypes(flags).size(), 24u);
    EXPECT_EQ(boxes.ChosenEffectType(), saver::kRandomEffectType);

    // All is cleared before the other boxes, so Rain Drops then stands alone and saving returns
    // its type 25.
    boxes.Check2[kAll]->SetValue(0);
    for (int i = 1; i < saver::kEffectBoxCount; ++i) boxes.Check2[static_cast<std::size_t>(i)]->SetValue(0);
    boxes.Check2[kRainDrops]->SetValue(1);
    EXPECT_EQ(boxes.SaveEffectBoxes(), 25);
    EXPECT_EQ(EnabledTypes(flags), std::set<int>{25});
    EXPECT_EQ(CheckedBoxes(boxes), std::set<int>{kRainDrops});
}

}  // namespace
