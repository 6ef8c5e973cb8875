// The wipe procedures' steps: how many, where, how long, and where an ending show stops them.
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/wipe_transitions.h"
#include "tests/show/transition_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testsupport::NewPicture;

class WipeSteps : public ::testing::Test, protected testsupport::TransitionFixture {};

// The paced length of `steps` delays of StepDelay(p).
std::chrono::nanoseconds PacedLength(int steps, int p, int delayFactor) {
    // Short waits add up before anything sleeps, so the expected total is the per-step length
    // times the step count, compared against slept time plus what is still owed.
    return show::StepDelayLength(static_cast<std::int16_t>(p), static_cast<std::int16_t>(delayFactor)) * steps;
}

// Every speed must make 675 shown steps and account for exactly 675 paced delays.
TEST_F(WipeSteps, BlindsOnA600PixelFrameCopy675SlatsEachWithItsDelay) {
    // Pitch 24: 25 thicknesses of 27 slats.
    for (const std::int16_t speed : {1, 5, 10}) {
        SCOPED_TRACE(speed);
        SetUpFrame(800, 600, speed);
        const std::chrono::nanoseconds slept = RunToEnd(show::BlindsHorizontalOut(scope, 25, 10));
        EXPECT_EQ(slept + state.StepDelayOwed, PacedLength(675, 10, speed)) << "slept or still owed";
        EXPECT_EQ(shownSteps, 675);
    }
}

TEST_F(WipeSteps, BlindsSlatsBeyondA612PixelFrameAreClipped) {
    SetUpFrame(10, 612);
    RunToEnd(show::BlindsHorizontalIn(scope, 25, 10));
    // The frame ends on the full new picture even though the last slats reach past row 612.
    EXPECT_EQ(shownSteps, 25 * 27);  // pitch 24 again: slats 25 and 26 lie at rows 600 to 648
    EXPECT_EQ(Frame(), NewPicture(10, 612));
}

TEST_F(WipeSteps, SlidesInMovesThePictureFromMinus800To0In251Positions) {
    SetUpFrame(800, 2);
    // Picture2 is cleared so the frame starts black under the sliding picture.
    pictures.Picture2.SetPicture({});
    // While the picture lies left of the frame, pixel (0, 0) shows its column -x: colour 1 - x.
    std::vector<int> positions;
    // Each shown step records the picture's left edge, read from pixel (0, 0) through the relation
    // above; black reads as 1.
    onShownStep = [&] { positions.push_back(1 - static_cast<int>(Frame().pixel(0, 0) & 0xFFFFFF)); };
    RunToEnd(show::SlidesIn(scope, 250, 100));
    ASSERT_EQ(positions.size(), 251u);
    EXPECT_EQ(positions[0], 1) << "at -800 nothing of the picture is in the frame: still black";
    // Each position moves 800/250 = 3.2 pixels and is rounded: -800 + 3.2 = -796.8, which becomes
    // -797.
    EXPECT_EQ(positions[1], -797);  // -796.8
    EXPECT_EQ(positions[2], -794);  // -793.6
    EXPECT_EQ(positions[249], -3);  // -3.2
    EXPECT_EQ(positions.back(), 0);
    EXPECT_EQ(Frame(), NewPicture(800, 2));
}

TEST_F(WipeSteps, SlidesOutOn801PixelsSweeps161ColumnsTheLastCoveringPixel800) {
    SetUpFrame(801, 3);
    std::vector<QRgb> lastColumn;
    onShownStep = [&] { lastColumn.push_back(Frame().pixel(800, 0)); };
    RunToEnd(show::SlidesOut(scope, 5, 200));
    // 161 steps of 5 columns cover 805 columns, enough for 801; column 800 turns black only at the
    // last step.
    ASSERT_EQ(lastColumn.size(), 161u);
    EXPECT_NE(lastColumn[159], show::kBlack);
    EXPECT_EQ(lastColumn[160], show::kBlack);
}

TEST_F(WipeSteps, AnEndingShowStopsEveryWipeAtItsNextStepBoundary) {
    using Procedure = std::function<platform::Task(show::TransitionScope&)>;
    struct Case {
        std::string name;
        Procedure run;
    };
    const Case cases[] = {
        {"CurtainsSidesOpen", [](auto& s) { return show::CurtainsSidesOpen(s, 7, 6000); }},
        {"CurtainsSidesClose", [](auto& s) { return show::CurtainsSidesClose(s, 7, 6000); }},
        {"CurtainsTopBottomOpen", [](auto& s) { return show::CurtainsTopBottomOpen(s, 7, 6000); }},
        {"CurtainsTopBottomClose", [](auto& s) { return show::CurtainsTopBottomClose(s, 7, 6000); }},
        {"BlindsVerticalIn", [](auto& s) { return show::BlindsVerticalIn(s, 25, 200); }},
        {"BlindsVerticalOut", [](auto& s) { return show::BlindsVerticalOut(s, 25, 200); }},
        {"BlindsHorizontalIn", [](auto& s) { return show::BlindsHorizontalIn(s, 25, 200); }},
        {"BlindsHorizontalOut", [](auto& s) { return show::BlindsHorizontalOut(s, 25, 200); }},
        {"SlidesIn", [](auto& s) { return show::SlidesIn(s, 250, 2000); }},
        {"SlidesOut", [](auto& s) { return show::SlidesOut(s, 5, 4000); }},
        {"StripesSidesIn", [](auto& s) { return show::StripesSidesIn(s, 4, 8, 1500); }},
        {"StripesSidesOut", [](auto& s) { return show::StripesSidesOut(s, 4, 8, 1500); }},
        {"StripesTopBottomIn", [](auto& s) { return show::StripesTopBottomIn(s, 8, 4, 1500); }},
        {"StripesTopBottomOut", [](auto& s) { return show::StripesTopBottomOut(s, 8, 4, 1500); }},
    };
    // Each procedure runs twice on an 80 x 60 frame: once to the end to learn its length and its
    // final frame, then again with input arriving halfway.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpFrame(80, 60);
        const std::chrono::milliseconds length = RunToEnd(c.run(scope));
        const QImage finished = Frame();

        SetUpFrame(80, 60);
        // QuitFlag is cleared so that only the scheduled callback ends the second run.
        saver.QuitFlag = 0;
        QImage atInput;
        // Halfway through on the manual clock, the callback raises QuitFlag and snapshots the
        // frame; the run must stop early with the frame unchanged since then.
        scheduler.After(length / 2, [&] {
            saver.QuitFlag = -1;
            atInput = Frame();
        });
        EXPECT_LT(RunToEnd(c.run(scope)), length);
        EXPECT_EQ(Frame(), atInput) << "nothing drawn after the input";
        EXPECT_NE(Frame(), finished);
        // Cleared again so the next case's full run is not cut short at once.
        saver.QuitFlag = 0;
    }
}

}  // namespace
