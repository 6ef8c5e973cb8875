// The circle transitions: how far Circle Out grows at each step, and where the rain drops fall.
#include "saver/show/transitions/circle_transitions.h"
#include "tests/show/cell_transitions_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using show::CircleMode;
using testsupport::CellTransitions;
using testsupport::Changed;
using testsupport::Mask;
using testsupport::NewIn;
using testsupport::NewPicture;
using testsupport::OldPicture;
using testsupport::Rects;

// True when every pixel within r - 1 of the centre is marked and none beyond r + 1.
bool HoldsDisc(const Mask& mask, int r, int cx, int cy) {
    // Rows are the outer loop, so mask[y][x] is row y, column x; the band between r - 1 and r + 1
    // is left unchecked, so the rounded edge of a drawn circle passes either way.
    for (std::size_t y = 0; y < mask.size(); ++y)
        for (std::size_t x = 0; x < mask[y].size(); ++x) {
            const double distance = std::hypot(static_cast<double>(x) - cx, static_cast<double>(y) - cy);
            const bool inside = mask[y][x];
            if ((distance <= r - 1 && !inside) || (distance > r + 1 && inside)) return false;
        }
    return true;
}

TEST_F(CellTransitions, CircleOutOn800x600GrowsIn82StepsToRadius500) {
    for (const CircleMode mode : {CircleMode::NewPicture, CircleMode::Blank}) {
        SetUpFrame(800, 600);
        // Each mode runs on a fresh frame, and the frames shown at steps 1, 41 and 82 are kept in
        // shown.at.
        const Shown shown = RunShowing([mode](auto& s) { return show::CircleOut(s, 100, mode); }, {1, 41, 82});
        EXPECT_EQ(shownSteps, 82);
        EXPECT_EQ(shown.slept + state.StepDelayOwed, PacedLength(82, 100));
        const QImage old = OldPicture(800, 600);
        // 500 is the distance from the centre (400, 300) to a corner, hypot(400, 300). At step 1
        // the radius is 500 / 82 = 6.1, which rounds to 6, and at step 41 it is exactly 250.
        EXPECT_TRUE(HoldsDisc(Changed(old, shown.at.at(1)), 6, 400, 300)) << "radius rint(500 / 82)";
        EXPECT_TRUE(HoldsDisc(Changed(old, shown.at.at(41)), 250, 400, 300)) << "radius rint(500 x 41 / 82)";
        // Both modes must change every pixel by the end, since the old picture differs from the
        // new one everywhere and is never black.
        EXPECT_EQ(Changed(old, shown.at.at(82)), Rects({800, 600}, {{0, 0, 800, 600}})) << "the last circle covers the frame";
    }
}

TEST_F(CellTransitions, RainDropsGrowOneAfterTheOtherAtTheDecksPointsUntilTheyCoverTheFrame) {
    struct Case {
        int screenWidth, width, height;
        int block, drops, radius;
    };
    // In each case the block is a fifth of the screen width and the radius is half a block: 800
    // gives 160 and 80.
    const Case cases[] = {
        {800, 800, 600, 160, 99, 80},     // 11 x 9 points
        {1024, 1024, 768, 205, 88, 102},  // rint(204.8), radius rint(102.5)
        {600, 600, 1000, 120, 198, 60},   // a portrait screen: more points than the deck's 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenWidth);
        SetUpFrame(c.width, c.height);
        // A copy of the saver's generator replays the deck that the transition will build, without
        // drawing from the real one.
        saver::RandomState deck = saver.random;
        saver::BuildBlockGrid(deck, c.block, c.width, c.height);
        saver::DrawFromDeck(deck, "RESET", static_cast<std::int16_t>(c.drops));
        // The first point drawn after the reset is where the first drop must fall.
        const auto first = static_cast<std::size_t>(saver::DrawFromDeck(deck, "GET", 0));

        QImage before = Frame().copy(), atFirstDrop, atLastStep;
        int changing = 0;
        // Twenty shown steps go to each drop, so step 20 ends the first drop and step drops x 20
        // ends the run. The changing count only grows on steps that altered the frame.
        onShownStep = [&] {
            if (shownSteps == 20) atFirstDrop = Frame().copy();
            if (shownSteps == c.drops * 20) atLastStep = Frame().copy();
            if (Frame() == before) return;
            before = Frame().copy();
            ++changing;
        };
        const std::chrono::nanoseconds slept =
            RunToEnd(show::RainDropsOnScreen(scope, 100, CircleMode::NewPicture, c.screenWidth));
        // The callback holds references to this iteration's locals, so it is cleared before they
        // go out of scope.
        onShownStep = {};
        EXPECT_EQ(shownSteps, c.drops * 20);
        EXPECT_LT(changing, c.drops * 20) << "the late drops fall where earlier ones lie";
        EXPECT_EQ(slept + state.StepDelayOwed, PacedLength(changing, 100)) << "only the steps that change pixels wait";
        EXPECT_TRUE(HoldsDisc(NewIn(atFirstDrop), c.radius, deck.BlockCellX[first], deck.BlockCellY[first]));
        EXPECT_EQ(atLastStep, NewPicture(c.width, c.height)) << "the drops cover the frame";
        // The real deck ends empty, so every point was drawn.
        EXPECT_EQ(saver.random.DeckRemaining, 0);
    }
}

}  // namespace
