// Flying Images and Flying Images Fill: the strip of growing frames, and how the items fly.
#include "platform/forms/twips.h"
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/flying_images.h"
#include "saver/show/transitions/transitions.h"
#include "tests/show/animation_fixture.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::NearestLong;
using testsupport::BlackScreen;
using testsupport::DrawOver;
using testsupport::NewPicture;

// Fixture for Flying Images: SetUpFlying puts an 800 x 600 screen in place, Items flattens the fly
// positions of every level into one list, and Drawn rebuilds the screen the animation should show
// from that list.
class FlyingImages : public ::testing::Test, protected testsupport::AnimationFixture {
protected:
    // An 800-pixel screen, with its growth constants.
    void SetUpFlying(QSize picture, std::int16_t delayFactor = 1, const char* seed = "seed") {
        SetUpScreen({800, 600}, picture, delayFactor, seed);
        // The percent and divisor set here feed the per-level growth factor (level / 175 + 0.04 +
        // 1) that the tick test recomputes, so changing either one breaks that expectation.
        state.Flying.FlyingGrowthPercent = 4;
        state.Flying.FlyingLevelDivisor = 175;
    }

    struct Item {
        int level;
        std::int32_t x, y;  // twips from the centre, y upwards
    };

    std::vector<Item> Items() const {
        std::vector<Item> items;
        // Levels are walked from 0 up to 20, so the list is ordered by level with the farthest
        // items first. The tick test depends on this: before.back() is the deepest item, and a
        // newcomer can only appear at the front.
        for (std::size_t level = 0; level <= 20; ++level)
            for (std::size_t j = 0; j < static_cast<std::size_t>(state.LevelCount[level]); ++j)
                items.push_back({static_cast<int>(level), state.Flying.FlyX[level][j], state.Flying.FlyY[level][j]});
        return items;
    }

    // The screen after the items are drawn over `under`, farthest first.
    QImage Drawn(QImage under) const {
        for (const Item& item : Items()) {
            // Converts twips to pixels. The centre of the 800 x 600 screen is (6000, 4500) twips
            // at 15 twips a pixel, and y is flipped because item y grows upwards. For example, x =
            // -1500 and y = 750 land at pixel (300, 250).
            const QPoint at(NearestLong((6000 + item.x) / 15.0), NearestLong((4500 - item.y) / 15.0));
            // Each item is drawn with the strip frame of its level; since the list runs from level
            // 0 upwards, nearer and larger frames cover the farther ones.
            DrawOver(under, FrameOf(pictures.Picture1, static_cast<std::size_t>(item.level)), at);
        }
        return under;
    }
};

TEST_F(FlyingImages, TheStripHoldsTwentyOneFramesLargestFirstAndThePictureGoesToPictTemp) {
    // Frame i's box is 1 / (44 - 2i) of the 800 x 600 screen; the picture is twice the screen.
    SetUpFlying({1600, 1200});
    const QImage picture = NewPicture(1600, 1200);
    // Preparation has to finish within one second of the manual clock; the assertion below stops
    // the test if it does not.
    Start(show::PrepareFlyingFrames(scope));
    scheduler.RunFor(1s);
    ASSERT_TRUE(finished);
    EXPECT_EQ(pictures.PictTemp.Picture(), picture);
    EXPECT_FALSE(pictures.Picture1.Visible);
    std::int32_t left = 0;
    // The strip is laid out from frame 20 down to frame 0, so each frame's left edge is the
    // running sum of the widths of the larger frames before it.
    for (int i = 20; i >= 0; --i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(state.FrameLeft[k], left);
        // 12000 and 9000 are the 800 x 600 screen in twips. Frame 20's box is one quarter of that,
        // 3000 x 2250 twips, which is 200 x 150 pixels.
        EXPECT_EQ(state.FrameWidth[k], platform::TwipsToPixels(NearestLong(12000.0 / (44 - 2 * i))));
        EXPECT_EQ(state.FrameHeight[k], platform::TwipsToPixels(NearestLong(9000.0 / (44 - 2 * i))));
        // No level holds any item once preparation ends: the flight starts empty.
        EXPECT_EQ(state.LevelCount[k], 0);
        left += state.FrameWidth[k];
    }
    EXPECT_EQ(state.FrameWidth[20], 200);
    EXPECT_EQ(state.FrameHeight[20], 150);
    // Picture1 is exactly as wide as the whole strip and as tall as the tallest frame.
    EXPECT_EQ(pictures.Picture1.ScaleWidth(), left);
    EXPECT_EQ(pictures.Picture1.ScaleHeight(), 150);
    EXPECT_EQ(Screen(), BlackScreen({800, 600})) << "the progress picture is erased";
}

TEST_F(FlyingImages, FramesNeverEnlargeTheNewPicture) {
    // 100 x 60 fits the boxes of frames 18 to 20: they are the picture itself.
    SetUpFlying({100, 60});
    const QImage picture = NewPicture(100, 60);
    Start(show::PrepareFlyingFrames(scope));
    scheduler.RunFor(1s);
    // Frame 18's box is 12000/8 by 9000/8 twips, that is 100 x 75 pixels, and 100 x 60 fits inside
    // it unscaled; frames 19 and 20 are larger still.
    for (std::size_t i = 18; i <= 20; ++i) EXPECT_EQ(FrameOf(pictures.Picture1, i), picture) << i;
    // Frame 17's box, 80 x 60, is the first to shrink it: to 80 x 48.
    EXPECT_EQ(state.FrameWidth[17], 80);
    // The 5:3 shape is kept: fitting 80 pixels wide gives 48 pixels high, which is inside the
    // 60-pixel box height.
    EXPECT_EQ(state.FrameHeight[17], 48);
}

TEST_F(FlyingImages, ItemsFlyOutALevelATickAndFillLeavesTheirTrails) {
    // Type 13 redraws on black at every tick. Type 14 (Fill) keeps what earlier ticks drew, which
    // KeepTrails = -1 marks.
    for (const std::int16_t type : {13, 14}) {
        SCOPED_TRACE(type);
        SetUpFlying({400, 300}, 1, type == 13 ? "thirteen" : "fourteen");
        // The frames are built first, so TransitionIn finishes at once and hands the flight to
        // Timer5.
        Start(show::PrepareEffect(scope, type));
        scheduler.RunFor(1s);
        Start(show::TransitionIn(scope, type, "a.bmp"));
        ASSERT_TRUE(finished);
        EXPECT_EQ(state.KeepTrails, type == 14 ? -1 : 0);
        ASSERT_TRUE(timers.Timer5.Enabled());

        QImage expected = BlackScreen({800, 600});
        int born = 0, gone = 0;
        // 120 ticks of 20 ms each is 2.4 s: long enough for items to be born, cross all 21 levels
        // and leave.
        for (int tick = 0; tick < 120; ++tick) {
            const std::vector<Item> before = Items();
            scheduler.RunFor(20ms);
            const std::vector<Item> after = Items();
            // Every item is one level nearer, in the same direction, farther out by the level's factor.
            const bool newcomer = !after.empty() && after.front().level == 0;
            born += newcomer;
            // The item count changes by +1 for a newcomer at level 0 and by -1 when the deepest
            // item was at level 20 before the tick, since that item leaves.
            ASSERT_EQ(after.size(), before.size() + newcomer - (!before.empty() && before.back().level == 20));
            gone += !before.empty() && before.back().level == 20;
            // A newcomer shifts the after list by one, so after[i + newcomer] is before[i] moved
            // one level deeper.
            for (std::size_t i = 0; i + newcomer < after.size(); ++i) {
                const Item& was = before[i];
                const Item& is = after[i + newcomer];
                ASSERT_EQ(is.level, was.level + 1);
                // Worked example: x = 1000 going to level 5 gives 5/175 + 1.04 = 1.06857, which
                // rounds to 1069.
                EXPECT_EQ(is.x, NearestLong((is.level / 175.0 + 0.04 + 1) * was.x));
                EXPECT_EQ(is.x > 0, was.x > 0);
                EXPECT_EQ(is.y > 0, was.y > 0);
                EXPECT_GT(std::abs(is.x), std::abs(was.x));
            }
            if (newcomer) {
                // A newcomer starts at most 0.35 of the half-screen from the centre (2100 of 6000
                // twips across, 1575 of 4500 up) and never at 0, so it always has a direction to
                // fly.
                EXPECT_TRUE(std::abs(after.front().x) >= 1 && std::abs(after.front().x) <= 2100);  // 0.35 of 6000
                EXPECT_TRUE(std::abs(after.front().y) >= 1 && std::abs(after.front().y) <= 1575);
            }
            // For Fill the expected image piles up tick after tick; for type 13 it starts from
            // black each time.
            expected = Drawn(type == 14 ? expected : BlackScreen({800, 600}));
            ASSERT_EQ(Screen(), expected) << "tick " << tick;
        }
        // Over 2.4 s the counts must show a steady flow of births and departures, not one burst.
        EXPECT_GT(born, 30);
        EXPECT_GT(gone, 20) << "items leave after 21 ticks in sight";
    }
}

// The third shown step sets QuitFlag as input would; preparation must stop at its next pump,
// finish, and show nothing more.
TEST_F(FlyingImages, InputWhileTheFramesAreBuiltEndsAtTheNextPump) {
    SetUpFlying({400, 300});
    int shown = 0;
    onShownStep = [&] {
        if (++shown == 3) saver.QuitFlag = -1;
    };
    Start(show::PrepareFlyingFrames(scope));
    scheduler.RunFor(1s);
    EXPECT_TRUE(finished);
    EXPECT_EQ(shown, 3) << "nothing drawn after the input";
}

}  // namespace
