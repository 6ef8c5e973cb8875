// Zoom and the two 4 Corner Zooms: their frames, each tick's drawing, and the waits of the out-calls.
#include "saver/show/transitions/transitions.h"
#include "saver/show/transitions/zoom_transitions.h"
#include "tests/show/animation_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace {

using namespace std::chrono_literals;
using show::TransitionIn;
using show::TransitionOut;
using testsupport::BlackScreen;
using testsupport::DrawOver;
using testsupport::NewPicture;
using testsupport::OldPicture;

// Every test uses this 320 x 240 screen, whose centre (160, 120) Centred measures from.
const QSize kScreen(320, 240);

class ZoomTransitions : public ::testing::Test, protected testsupport::AnimationFixture {
protected:
    // Prepare runs PrepareEffect for the type and requires it to finish within one manual second.
    void Prepare(std::int16_t type) {
        Start(show::PrepareEffect(scope, type));
        scheduler.RunFor(1s);
        ASSERT_TRUE(finished);
    }

    const QImage& Frame(std::size_t k) const { return state.Zoom.Frames[k]; }

    // True when every zoom frame and the frame source are null images, meaning they were released.
    bool FramesLetGo() const {
        return std::ranges::all_of(state.Zoom.Frames, &QImage::isNull) && state.Zoom.FrameSource.isNull();
    }

    // Frame k centred on the screen as the zoom-out places it.
    QPoint Centred(std::size_t k) const {
        // Half-pixel offsets are rounded with nearbyint, which by default rounds ties to even: a
        // 20 x 15 frame goes to (150, 112), since 112.5 becomes 112.
        return {static_cast<int>(std::nearbyint(160 - state.FrameWidth[k] / 2.0)),
                static_cast<int>(std::nearbyint(120 - state.FrameHeight[k] / 2.0))};
    }

    // Runs until the zoom-out's step counter reaches step, then gives the screen.
    QImage ScreenAtOutStep(const std::int16_t& counter, int step) {
        // Advances 1 ms at a time for at most 10 s and stops as soon as the counter, read by
        // reference, reaches step.
        for (int ms = 0; ms < 10000 && counter != step; ++ms) scheduler.RunFor(1ms);
        EXPECT_EQ(counter, step);
        return Screen();
    }

    // The screen with frame k at each of the four places over `under`.
    QImage WithCorners(QImage under, std::size_t k, const std::array<QPoint, 4>& places) const {
        // Copies are drawn in the order of places, so later ones cover earlier ones where they
        // overlap.
        for (const QPoint& place : places) DrawOver(under, Frame(k), place);
        return under;
    }
};

// Frame k measures 20(k + 1) x 15(k + 1), so frame 9 is 200 x 150. Sixteen ticks of 20 ms x speed
// each show one centred frame on black; the 17th tick stops Timer9.
TEST_F(ZoomTransitions, ZoomInGrowsCentredFramesUpToThePicturesOwnSizeIn17Ticks) {
    for (const std::int16_t speed : {1, 10}) {
        SCOPED_TRACE(speed);
        // 200 x 150 fits the boxes of frames 9 to 15 (20 x 15 pixels a frame): never enlarged.
        SetUpScreen(kScreen, {200, 150}, speed);
        Prepare(21);
        EXPECT_EQ(state.FrameWidth[0], 20);
        EXPECT_EQ(state.FrameHeight[0], 15);

        Start(TransitionIn(scope, 21, "a.bmp"));
        // The zoom draws on the screen itself while Picture2 stays hidden.
        EXPECT_FALSE(pictures.Picture2.Visible);
        const std::chrono::milliseconds tick(20 * speed);
        for (std::size_t k = 0; k < 16; ++k) {
            scheduler.RunFor(tick);
            QImage expected = BlackScreen(kScreen);
            DrawOver(expected, Frame(k), Centred(k));
            ASSERT_EQ(Screen(), expected) << "tick " << k + 1;
        }
        EXPECT_TRUE(timers.Timer9.Enabled());
        scheduler.RunFor(tick);
        EXPECT_FALSE(timers.Timer9.Enabled()) << "the 17th tick ends it";
        for (std::size_t k = 9; k < 16; ++k) EXPECT_EQ(Frame(k), NewPicture(200, 150)) << k;
        QImage expected = BlackScreen(kScreen);
        // The picture ends centred: (320 - 200)/2 = 60 and (240 - 150)/2 = 45.
        DrawOver(expected, NewPicture(200, 150), {60, 45});
        EXPECT_EQ(Screen(), expected);
    }
}

TEST_F(ZoomTransitions, ZoomOutWaitsForTheZoomInThenNestsEverSmallerCopiesAndClears) {
    SetUpScreen(kScreen, {400, 300}, 1);
    Prepare(21);
    Start(TransitionIn(scope, 21, "a.bmp"));
    // 100 ms is less than the 17 ticks of 20 ms (340 ms) the zoom-in needs, so the zoom-out must
    // wait for it.
    scheduler.RunFor(100ms);  // a display time shorter than the zoom-in
    Start(TransitionOut(scope, 21));
    EXPECT_FALSE(timers.Timer10.Enabled()) << "the zoom-in runs on first";

    const QImage nested = ScreenAtOutStep(state.Zoom.ZoomOutStep, 15);
    QImage nest = BlackScreen(kScreen);
    DrawOver(nest, Frame(15), Centred(15));
    // Counting k down from 14 to 0 draws each smaller frame inside the previous one, over frame
    // 15.
    for (std::size_t k = 15; k-- > 0;) DrawOver(nest, Frame(k), Centred(k));
    EXPECT_EQ(nested, nest);

    scheduler.RunFor(1s);
    EXPECT_TRUE(finished);
    // At the end the screen is black, both timers are stopped and the step counter is back to 0.
    EXPECT_EQ(Screen(), BlackScreen(kScreen));
    EXPECT_FALSE(timers.Timer9.Enabled());
    EXPECT_FALSE(timers.Timer10.Enabled());
    EXPECT_EQ(state.Zoom.ZoomOutStep, 0);
}

TEST_F(ZoomTransitions, CornerCopiesComeInFromTheCornersAndMeetInTheCentre) {
    for (const std::int16_t type : {22, 23}) {
        SCOPED_TRACE(type);
        // Larger than 0.6 of the screen: frame 9 is 192 x 144, centred at (64, 48).
        SetUpScreen(kScreen, {400, 300}, 1);
        Prepare(type);
        EXPECT_EQ(state.FrameWidth[9], 192);
        EXPECT_EQ(state.FrameHeight[9], 144);
        Start(TransitionIn(scope, type, "a.bmp"));
        EXPECT_EQ(state.KeepTrails, type == 23 ? -1 : 0);

        QImage trails = BlackScreen(kScreen);
        // Starting at -1 lets a first copy at x = 0 count as moving in.
        int previousLeft = -1;
        for (std::size_t k = 0; k < 10; ++k) {
            scheduler.RunFor(20ms);
            const std::array<QPoint, 4>& places = state.Zoom.CornerPosIn;
            for (const QPoint& place : places) {
                EXPECT_TRUE(place.x() >= 0 && place.x() + state.FrameWidth[k] <= 320) << "step " << k;
                EXPECT_TRUE(place.y() >= 0 && place.y() + state.FrameHeight[k] <= 240) << "step " << k;
            }
            EXPECT_GT(places[0].x(), previousLeft) << "they move in from the corners";
            previousLeft = places[0].x();
            trails = WithCorners(type == 23 ? trails : BlackScreen(kScreen), k, places);
            ASSERT_EQ(Screen(), trails) << "step " << k;
        }
        // After ten steps all four copies meet at the centre; the 11th tick stops Timer7 and
        // erases nothing.
        for (const QPoint& place : state.Zoom.CornerPosIn) EXPECT_EQ(place, QPoint(64, 48));
        scheduler.RunFor(20ms);
        EXPECT_FALSE(timers.Timer7.Enabled());
        EXPECT_EQ(Screen(), trails) << "the last tick erases nothing";
    }
}

TEST_F(ZoomTransitions, CornerZoomOutClearsTheCentreThenShrinksIntoTheCornersIn11Ticks) {
    for (const std::int16_t type : {22, 23}) {
        SCOPED_TRACE(type);
        SetUpScreen(kScreen, {400, 300}, 1);
        Prepare(type);
        Start(TransitionIn(scope, type, "a.bmp"));
        scheduler.RunFor(1s);
        Start(TransitionOut(scope, type));
        scheduler.RunFor(20ms);
        QImage centreCleared = Screen();
        // The first out tick clears the centre rectangle. For type 22 the whole screen is then
        // black, while type 23 keeps its trails.
        EXPECT_EQ(centreCleared.copy(64, 48, 192, 144), BlackScreen({192, 144}));
        EXPECT_EQ(centreCleared == BlackScreen(kScreen), type == 22) << "the trails of 2 stay until the end";

        int previousLeft = 1000;
        // Frames 8 down to 0 shrink outwards, one tick each; for type 22 each tick shows only the
        // four current copies.
        for (std::size_t k = 9; k-- > 0;) {
            scheduler.RunFor(20ms);
            const std::array<QPoint, 4>& places = state.Zoom.CornerPosOut;
            EXPECT_LT(places[0].x(), previousLeft) << "they move out to the corners";
            previousLeft = places[0].x();
            if (type == 22) {
                EXPECT_EQ(Screen(), WithCorners(BlackScreen(kScreen), k, places)) << "frame " << k;
            }
        }
        EXPECT_FALSE(finished);
        // Two more ticks end it: eleven ticks in all, counting the one that cleared the centre,
        // after which the corner size is 10 and the trails are off.
        scheduler.RunFor(40ms);
        EXPECT_TRUE(finished);
        EXPECT_FALSE(timers.Timer8.Enabled());
        EXPECT_EQ(Screen(), BlackScreen(kScreen));
        EXPECT_EQ(state.Zoom.CornerOutSize, 10);
        EXPECT_EQ(state.KeepTrails, 0);
    }
}

TEST_F(ZoomTransitions, ASecondCornerZoomOutLeavesTheTrailsAtTheCornersToItsEnd) {
    // After a Zoom has built 16 frames, entry 10 of the frame tables is a large Zoom frame; the
    // corner zoom-out must not erase with it where the last zoom-out ended.
    SetUpScreen(kScreen, {400, 300}, 1);
    Prepare(23);
    Start(TransitionIn(scope, 23, "a.bmp"));
    scheduler.RunFor(1s);
    Start(TransitionOut(scope, 23));
    scheduler.RunFor(1s);
    Prepare(21);
    Prepare(23);
    Start(TransitionIn(scope, 23, "a.bmp"));
    scheduler.RunFor(1s);
    // Pixel (10, 8) lies inside the first in-step's top-left copy; after three out ticks it must
    // still hold that copy.
    const QRgb firstCopy = Screen().pixel(10, 8);  // the first step's top-left copy
    ASSERT_NE(firstCopy, show::kBlack);
    Start(TransitionOut(scope, 23));
    scheduler.RunFor(60ms);
    EXPECT_EQ(Screen().pixel(10, 8), firstCopy);
}

// A picture of several screens is scaled whole once, to the largest frame; the smaller frames
// come from that.
TEST_F(ZoomTransitions, TheFramesComeFromThePictureReducedOnceToTheLargestFrame) {
    // The largest frame is 15 for Zoom and 9 for the corner zooms.
    for (const auto& [type, largest] : {std::pair<std::int16_t, std::size_t>{21, 15}, {22, 9}}) {
        SCOPED_TRACE(type);
        SetUpScreen(kScreen, {960, 720}, 1);
        Prepare(type);
        const QSize size(state.FrameWidth[largest], state.FrameHeight[largest]);
        // The picture is scaled once to the largest frame; the smaller frames are scaled from that
        // reduced copy, not from the original.
        const QImage reduced = platform::SmoothScaled(NewPicture(960, 720), size);
        EXPECT_EQ(state.Zoom.FrameSource, reduced);
        Start(TransitionIn(scope, type, "a.bmp"));
        scheduler.RunFor(1s);
        EXPECT_EQ(Frame(largest), reduced);
        EXPECT_EQ(Frame(3), platform::SmoothScaled(reduced, {state.FrameWidth[3], state.FrameHeight[3]}));
    }
}

TEST_F(ZoomTransitions, OneTypeAndOnePictureBuildTheFramesOnce) {
    SetUpScreen(kScreen, {200, 150}, 1);
    saver.settings.EnabledEffectCount = 1;
    saver.images.ImageCount = 1;
    // Each frame is drawn at the tick that first shows it.
    const auto zoomIn = [this] {
        Start(TransitionIn(scope, 21, "a.bmp"));
        scheduler.RunFor(1s);
    };
    // With one enabled type and one picture, the first Prepare builds the frames. The second must
    // keep them even though Picture1 now holds another image.
    Prepare(21);
    zoomIn();
    // A copy of the frames to compare against after the second zoom-in.
    const std::array<QImage, show::kZoomFrameCount> built = state.Zoom.Frames;
    pictures.Picture1.SetPicture(OldPicture(200, 150));
    Prepare(21);
    zoomIn();
    EXPECT_TRUE(state.Zoom.Frames == built) << "the frames of the one picture are kept";
    saver.images.ImageCount = 2;
    // With two pictures the frames are built again, so frame 15 becomes the new Picture1 contents.
    Prepare(21);
    zoomIn();
    EXPECT_EQ(Frame(15), OldPicture(200, 150));
}

// With more pictures each zoom-out ends with the frames let go: the next picture builds its own.
TEST_F(ZoomTransitions, AZoomOutLetsTheFramesGoUnlessTheyServeAgain) {
    for (const std::int16_t type : {21, 22}) {
        // Two pictures and then one: the frames are released after the zoom-out only when more
        // than one picture is shown.
        for (const int images : {2, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", " << images << " pictures");
            SetUpScreen(kScreen, {200, 150}, 1);
            saver.settings.EnabledEffectCount = 1;
            saver.images.ImageCount = static_cast<std::int16_t>(images);
            Prepare(type);
            Start(TransitionIn(scope, type, "a.bmp"));
            scheduler.RunFor(1s);
            Start(TransitionOut(scope, type));
            scheduler.RunFor(2s);
            ASSERT_TRUE(finished);
            EXPECT_EQ(Screen(), BlackScreen(kScreen));
            EXPECT_EQ(FramesLetGo(), images > 1);
        }
    }
    // Down to one picture after the frames were let go: its frames are built again.
    SetUpScreen(kScreen, {200, 150}, 1);
    saver.images.ImageCount = 2;
    Prepare(21);
    Start(TransitionIn(scope, 21, "a.bmp"));
    scheduler.RunFor(1s);
    Start(TransitionOut(scope, 21));
    scheduler.RunFor(2s);
    ASSERT_TRUE(FramesLetGo());
    // Back to one picture after the frames were released: the next zoom-in rebuilds frame 15 from
    // the current picture.
    saver.images.ImageCount = 1;
    Prepare(21);
    Start(TransitionIn(scope, 21, "a.bmp"));
    scheduler.RunFor(1s);
    EXPECT_EQ(Frame(15), NewPicture(200, 150));
}

}  // namespace
