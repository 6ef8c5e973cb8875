// The cell transitions, and the ends of every cell and circle type: what each leaves in the frame,
// which pixels a step shows, where their steps fall, how long they wait, and where an ending show
// stops them.
#include "saver/show/transitions/cell_transitions.h"
#include "saver/show/transitions/circle_transitions.h"
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/transitions.h"
#include "saverlib/random_numbers.h"
#include "tests/show/cell_transitions_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using show::CircleMode;
using testsupport::CellTransitions;
using testsupport::FilledPicture;
using testsupport::Mask;
using testsupport::NewPicture;
using testsupport::OldPicture;
using testsupport::Procedure;
using testsupport::Bounds;
using testsupport::Changed;
using testsupport::NewIn;
using testsupport::Rects;
using testsupport::StepsUpTo;

// The nine cell and circle types, used as parameters below and looped over by the other tests.
constexpr std::int16_t kCellAndCircleTypes[] = {3, 7, 10, 17, 18, 19, 20, 24, 25};

// One case per type, so that they run side by side.
class CellTypeEnds : public CellTransitions, public ::testing::WithParamInterface<std::int16_t> {};

// Each size runs an in-transition, then, on a fresh frame, an out-transition. It checks the final
// frame and Picture2's flags.
TEST_P(CellTypeEnds, EveryInTransitionEndsWithTheNewPictureAndEveryOutWithTheBlank) {
    // Odd sizes, frames of a few pixels, narrow and tall ones. The speed changes only the delays,
    // and Diagonal's cell height, which DF 8 to 10 have none of their own for.
    const QSize sizes[] = {{801, 601}, {201, 151}, {61, 47}, {30, 600}, {600, 30}, {7, 3}, {3, 3}, {2, 2}, {1, 1}};
    const std::vector<std::int16_t> diagonalSpeeds{1, 5, 7, 8, 10};
    const std::vector<std::int16_t> speeds{1, 5};
    const std::int16_t type = GetParam();
    // Types 18 to 20 run five speeds, which makes 45 size and speed pairs; the other types run two
    // speeds, 18 pairs.
    for (const std::int16_t speed : type >= 18 && type <= 20 ? diagonalSpeeds : speeds)
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message() << "type " << type << " speed " << speed << " size " << size.width()
                                            << " x " << size.height());
            SetUpFrame(size.width(), size.height(), speed);
            // Hidden first, so the check below shows that the in-call itself made Picture2
            // visible.
            pictures.Picture2.Visible = false;
            RunToEnd(show::TransitionIn(scope, type, "photo.jpg"));
            EXPECT_EQ(Frame(), NewPicture(size.width(), size.height()));
            EXPECT_TRUE(pictures.Picture2.Visible);
            EXPECT_FALSE(pictures.Picture2.AutoRedraw);

            SetUpFrame(size.width(), size.height(), speed);
            RunToEnd(show::TransitionOut(scope, type));
            EXPECT_EQ(Frame(), FilledPicture(size.width(), size.height(), show::kBlack));
        }
}

INSTANTIATE_TEST_SUITE_P(Types, CellTypeEnds, ::testing::ValuesIn(kCellAndCircleTypes));

// At every shown step, wrong counts pixels that match neither the start value nor the end value.
// turnedBack counts pixels that held their end value in the previous step but no longer do.
TEST_F(CellTransitions, EveryStepShowsEachPixelOldOrNewInItsPlaceAndNeverTurnsBack) {
    for (const std::int16_t type : kCellAndCircleTypes)
        for (const bool in : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << type << (in ? " in" : " out"));
            SetUpFrame(61, 47);
            // The frame is cleared before a new picture comes in.
            if (in) pictures.Picture2.SetPicture({});
            const QImage black = FilledPicture(61, 47, show::kBlack);
            const QImage before = in ? black : OldPicture(61, 47);
            const QImage after = in ? NewPicture(61, 47) : black;
            QImage previous = before;
            int wrong = 0, turnedBack = 0;
            onShownStep = [&] {
                const QImage frame = Frame();
                for (int y = 0; y < 47; ++y)
                    for (int x = 0; x < 61; ++x) {
                        const QRgb pixel = frame.pixel(x, y);
                        wrong += pixel != before.pixel(x, y) && pixel != after.pixel(x, y);
                        turnedBack += previous.pixel(x, y) == after.pixel(x, y) && pixel != after.pixel(x, y);
                    }
                previous = frame;
            };
            RunToEnd(in ? show::TransitionIn(scope, type, "a.bmp") : show::TransitionOut(scope, type));
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(turnedBack, 0);
            // At least three shown steps, so intermediate frames were in fact checked.
            EXPECT_GT(shownSteps, 2);
        }
}

// Each procedure runs once to count its steps, then again with QuitFlag set at a quarter of that
// count. The second run must stop at that step and draw nothing more.
TEST_F(CellTransitions, AnEndingShowStopsEveryProcedureAtItsNextStepBoundary) {
    struct Case {
        std::string name;
        Procedure run;
    };
    const Case cases[] = {
        {"RandomBlocksIn", [](auto& s) { return show::RandomBlocksIn(s, 10, 3); }},
        {"RandomBlocksOut", [](auto& s) { return show::RandomBlocksOut(s, 5, 1); }},
        {"DiamondIn", [](auto& s) { return show::DiamondIn(s, 3, 3, 50); }},
        {"DiamondOut", [](auto& s) { return show::DiamondOut(s, 3, 3, 50); }},
        {"SpiralIn", [](auto& s) { return show::SpiralIn(s, 8, 2); }},
        {"SpiralOut", [](auto& s) { return show::SpiralOut(s, 8, 2); }},
        {"DiagonalIn 18", [](auto& s) { return show::DiagonalIn(s, 18); }},
        {"DiagonalOut 19", [](auto& s) { return show::DiagonalOut(s, 19); }},
        {"DiagonalIn 20", [](auto& s) { return show::DiagonalIn(s, 20); }},
        {"CircleOut in", [](auto& s) { return show::CircleOut(s, 100, CircleMode::NewPicture); }},
        {"CircleOut out", [](auto& s) { return show::CircleOut(s, 100, CircleMode::Blank); }},
        {"RainDrops in", [](auto& s) { return show::RainDropsOnScreen(s, 100, CircleMode::NewPicture, 400); }},
        {"RainDrops out", [](auto& s) { return show::RainDropsOnScreen(s, 100, CircleMode::Blank, 400); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpFrame(80, 60);
        RunToEnd(c.run(scope));
        const int steps = shownSteps;
        const QImage finished = Frame();

        SetUpFrame(80, 60);
        QImage atInput;
        onShownStep = [&] {
            // Integer division: for 100 steps the input comes at step 25, and for 103 steps also
            // at 25.
            if (shownSteps != steps / 4) return;
            saver.QuitFlag = -1;  // input handled in this pump
            atInput = Frame();
        };
        RunToEnd(c.run(scope));
        onShownStep = {};
        EXPECT_EQ(shownSteps, steps / 4) << "no step after the input";
        EXPECT_EQ(Frame(), atInput) << "nothing drawn after the input";
        // The stopped frame must differ from the finished one, so the stop came before the end.
        EXPECT_NE(Frame(), finished);
    }
}

// The listed blocks sum to 7412 + 1907 + 504 + 149 + 45 + 14 + 6 + 3 = 10040, one shown step each.
// The time slept plus the delay still owed must equal the paced length of that many steps at speed
// 3.
TEST_F(CellTransitions, RandomBlocksOn800x600CopyTheBlocksOfEightPassesEachWithItsDelay) {
    // 7412, 1907, 504, 149, 45, 14, 6 and 3 blocks of 10 to 1280 pixels.
    SetUpFrame(800, 600);
    const std::chrono::nanoseconds slept = RunToEnd(show::RandomBlocksIn(scope, 10, 3));
    EXPECT_EQ(shownSteps, 10040);
    EXPECT_EQ(slept + state.StepDelayOwed, PacedLength(10040, 3));
}

// Sides double each pass, from 10 up to 1280, and 95 + 30 + 14 + 6 + 4 × 2 = 153 steps. A changed
// area must lie in one square of its pass's grid: at side 20, columns 40 to 59 give 40 / 20 = 59 /
// 20 = 2.
TEST_F(CellTransitions, EachRandomBlockFillsOneSquareOfItsPassGrid) {
    // 80 x 60, blocks of 10 to 1280: 95, 30, 14, 6, then 2 per pass.
    const int blocksPerPass[] = {95, 30, 14, 6, 2, 2, 2, 2};
    SetUpFrame(80, 60);
    const Shown shown = RunShowing([](auto& s) { return show::RandomBlocksIn(s, 10, 3); }, StepsUpTo(153));
    ASSERT_EQ(shownSteps, 153);
    QImage before = OldPicture(80, 60);
    int step = 1;
    int side = 10;
    for (const int blocks : blocksPerPass) {
        for (int n = 0; n < blocks; ++n, ++step) {
            const QRect changed = Bounds(Changed(before, shown.at.at(step)));
            before = shown.at.at(step);
            if (changed.isEmpty()) continue;  // a place filled before
            SCOPED_TRACE(testing::Message() << "step " << step << " side " << side);
            EXPECT_EQ(changed.left() / side, changed.right() / side);
            EXPECT_EQ(changed.top() / side, changed.bottom() / side);
        }
        side *= 2;
    }
}

// Two different seeds must give the same frame at step 60. The saver's generator, compared with a
// copy taken after seeding, must still give the same next value.
TEST_F(CellTransitions, RandomBlockPlacesRepeatFromRunToRunWhateverTheSaversSeed) {
    // A fresh state stands for a fresh run: the toolkit's function is never seeded.
    const auto frameAtStep60 = [this](const char* seed) {
        saver::SeedRandom(saver.random, seed);
        saver::RandomState untouched = saver.random;
        SetUpFrame(80, 60);
        const QImage frame = RunShowing([](auto& s) { return show::RandomBlocksOut(s, 10, 3); }, {60}).at.at(60);
        EXPECT_EQ(saver::NextRandom(saver.random), saver::NextRandom(untouched)) << "the saver's generator is left alone";
        return frame;
    };
    EXPECT_EQ(frameAtStep60("one"), frameAtStep60("two"));
}

// Both directions run 267 steps. A step that changes pixels must be numbered by the changing steps
// so far, so every changing ring comes before the unchanged ones. The time paced counts changing
// rings only, and the last recorded time equals the one at the last change.
TEST_F(CellTransitions, DiamondOn800x600Runs267RingsTheFirstAroundTheCentre) {
    // a = 267, b = 200, centre (133.5, 100) in cells: ring 1 starts at (rint(400.5), 297), and
    // every cell is copied 6 x 6. The rings past the frame's corners change no pixel and wait not.
    const Mask ring1 = Rects({800, 600}, {{400, 297, 6, 6}, {404, 300, 6, 6}, {400, 303, 6, 6}, {398, 300, 6, 6}});
    const Procedure directions[] = {[](auto& s) { return show::DiamondIn(s, 3, 3, 50); },
                                    [](auto& s) { return show::DiamondOut(s, 3, 3, 50); }};
    for (const Procedure& diamond : directions) {
        SetUpFrame(800, 600);
        QImage before = Frame().copy(), atRing1;
        int changing = 0;
        std::vector<std::chrono::nanoseconds> paced;
        const auto start = scheduler.Now();
        onShownStep = [&] {
            paced.push_back(scheduler.Now() - start + state.StepDelayOwed);
            // After the first step the frame holds ring 1 alone, compared below with its four 6 x
            // 6 cells.
            if (shownSteps == 1) atRing1 = Frame().copy();
            if (Frame() == before) return;
            before = Frame().copy();
            EXPECT_EQ(shownSteps, ++changing) << "the rings that change pixels come first";
        };
        const std::chrono::nanoseconds slept = RunToEnd(diamond(scope));
        onShownStep = {};
        EXPECT_EQ(NewIn(atRing1), ring1);
        EXPECT_EQ(shownSteps, 267);
        EXPECT_LT(changing, 267);
        EXPECT_EQ(slept + state.StepDelayOwed, PacedLength(changing, 50));
        EXPECT_EQ(paced.back(), paced[static_cast<std::size_t>(changing - 1)]) << "no wait after the last change";
    }
}

// Lap 1 is 77 + 102 + 76 + 100 = 355 steps, but only the left column and the top row lie in the
// frame. Lap 2 adds 75 + 100 = 175 steps, reaching 530, and covers the second column and the
// bottom row at y 592.
TEST_F(CellTransitions, SpiralsFirstLapRunsBeyondTheGridSoTheSecondCoversTheLastRow) {
    // 800 x 600 in cells of 8: 100 x 75. Lap 1 is 77 cells down, 102 along the bottom and 76 up
    // the right beyond the grid, 100 back along the top; lap 2 is 75 down and 100 along row 74.
    SetUpFrame(800, 600);
    const Shown shown = RunShowing([](auto& s) { return show::SpiralIn(s, 8, 2); }, {355, 530});
    EXPECT_EQ(NewIn(shown.at.at(355)), Rects({800, 600}, {{0, 0, 8, 600}, {0, 0, 800, 8}}));
    EXPECT_EQ(NewIn(shown.at.at(530)), Rects({800, 600}, {{0, 0, 16, 600}, {0, 0, 800, 8}, {0, 592, 800, 8}}));
}

// Pacing is read at the last down cell of lap 1 (index 76, the 77th step) and at the end of lap 1
// (index 354). The same value at both shows the other three sides add no wait.
TEST_F(CellTransitions, SpiralWaitsOnlyOnTheFirstSideOfALap) {
    // DF 10: p = 5, 1 ms a cell; the down side of lap 1 has 77 cells.
    SetUpFrame(800, 600, 10);
    const auto start = scheduler.Now();
    std::vector<std::chrono::nanoseconds> paced;
    onShownStep = [&] { paced.push_back(scheduler.Now() - start + state.StepDelayOwed); };
    RunToEnd(show::SpiralIn(scope, 8, 5));
    ASSERT_GT(paced.size(), 355u);
    EXPECT_EQ(paced[76], PacedLength(77, 5));
    EXPECT_EQ(paced[354], PacedLength(77, 5)) << "no wait along the other three sides";

    SetUpFrame(800, 600, 1);  // the fastest speed waits too
    // Type 17 at speed 1 must still sleep a positive time.
    EXPECT_GT(RunToEnd(show::TransitionIn(scope, 17, "a.bmp")), std::chrono::milliseconds(0));
}

// Every run must sleep nothing. Out-runs take the row count plus one (430 + 1 = 431) and in-runs
// thirty more (461). Type 20 counts from both corners: 215 + 1 = 216. DF 7, 8 and 10 use the count
// of 1230 for 1-pixel rows.
TEST_F(CellTransitions, DiagonalStepsFollowTheRowCount) {
    struct Case {
        std::int16_t type;
        std::int16_t speed;
        bool in;
        int steps;
    };
    // 600 rows: DF 5 gives 3-pixel rows, 200 of them, count 430 (215 from both corners); DF 8
    // has no height of its own and runs the 1-pixel rows of DF 7: count 1230.
    const Case cases[] = {
        {18, 5, false, 431}, {18, 5, true, 461}, {19, 5, false, 431}, {20, 5, false, 216},
        {20, 5, true, 246},  {18, 7, false, 1231}, {18, 8, false, 1231}, {18, 10, true, 1261},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " speed " << c.speed << (c.in ? " in" : " out"));
        SetUpFrame(800, 600, c.speed);
        EXPECT_EQ(RunToEnd(c.in ? show::DiagonalIn(scope, c.type) : show::DiagonalOut(scope, c.type)),
                  std::chrono::milliseconds(0))
            << "no delay: the row count carries the speed";
        EXPECT_EQ(shownSteps, c.steps);
    }
}

// At DF 5 the 800 x 600 frame is 200 x 200 cells of 4 x 3. Type 18 starts in the top-left cell, 19
// in the bottom-right one at (796, 597), and 20 in both. The last step must show the whole new
// picture.
TEST_F(CellTransitions, DiagonalStartsAtItsCornersAndCoversTheFrameWithItsOwnCells) {
    // 800 x 600 at DF 5: cells 4 x 3.
    struct Case {
        std::int16_t type;
        std::initializer_list<QRect> firstStep;
        int steps;
    };
    const Case cases[] = {
        {18, {{0, 0, 4, 3}}, 461},
        {19, {{796, 597, 4, 3}}, 461},
        {20, {{0, 0, 4, 3}, {796, 597, 4, 3}}, 246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetUpFrame(800, 600);
        const Shown shown = RunShowing([&c](auto& s) { return show::DiagonalIn(s, c.type); }, {1, c.steps});
        EXPECT_EQ(NewIn(shown.at.at(1)), Rects({800, 600}, c.firstStep));
        EXPECT_EQ(shown.at.at(c.steps), NewPicture(800, 600)) << "every cell copied before the last copy of the whole";
    }
}

}  // namespace
