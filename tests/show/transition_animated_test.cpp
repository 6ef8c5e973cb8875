// What every animated type shares: it runs on a timer of the show window after its in-call, the
// next out-call or the end of the show stops it, and the show presents what it draws on the form.
#include "saver/show/transitions/transitions.h"
#include "saverlib/random_numbers.h"
#include "tests/show/animation_fixture.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using show::ShowTimers;
using show::TransitionIn;
using show::TransitionOut;
using testsupport::BlackScreen;

// One animated type: its number, the ShowTimers member its in-call starts (read as timers.*timer),
// and whether that timer switches off by itself within a second, checked as Enabled() ==
// !endsByItself.
struct AnimatedType {
    std::int16_t type;
    platform::FormTimer ShowTimers::*timer;  // the one its in-call starts
    bool endsByItself;                       // the zoom-ins
};

// Lets gtest print a parameter as "type 21" rather than as raw bytes.
void PrintTo(const AnimatedType& animated, std::ostream* out) { *out << "type " << animated.type; }

// Types 9, 15 and 16 share Timer4, and 13 and 14 share Timer5; only the zoom-ins 21, 22 and 23 end
// by themselves.
const AnimatedType kAnimatedTypes[] = {
    {9, &ShowTimers::Timer4, false},  {15, &ShowTimers::Timer4, false}, {16, &ShowTimers::Timer4, false},
    {13, &ShowTimers::Timer5, false}, {14, &ShowTimers::Timer5, false}, {21, &ShowTimers::Timer9, true},
    {22, &ShowTimers::Timer7, true},  {23, &ShowTimers::Timer7, true},
};

class AnimatedTypes : public ::testing::Test, protected testsupport::AnimationFixture {
protected:
    // Prepares the effect, lets a second pass, then makes the in-call. texts counts every text
    // drawn, so the tests can require none over an animation.
    void StartIn(std::int16_t type) {
        SetUpScreen({320, 240}, {80, 60}, 1);
        texts = 0;
        scope.drawImageTexts = [this](const std::string&) { ++texts; };
        Start(show::PrepareEffect(scope, type));
        scheduler.RunFor(1s);
        Start(TransitionIn(scope, type, "a.bmp"));
    }

    bool AnyTimerOn() {
        for (platform::FormTimer* timer : AnimationTimers())
            if (timer->Enabled()) return true;
        return false;
    }

    int texts = 0;
};

// For each type the in-call finishes at once while its timer runs on and draws within 1 s. The
// out-call then stops every animation timer, leaves the form black and resets KeepTrails. Nothing
// is drawn in the second after.
TEST_F(AnimatedTypes, EachRunsOnItsTimerUntilTheNextOutCallLeavesTheFormBlack) {
    for (const AnimatedType& a : kAnimatedTypes) {
        SCOPED_TRACE(a.type);
        StartIn(a.type);
        EXPECT_TRUE(finished) << "the in-call only starts the animation";
        EXPECT_TRUE((timers.*a.timer).Enabled());
        EXPECT_FALSE(pictures.Picture2.Visible);
        EXPECT_EQ(texts, 0) << "no texts over an animation";
        scheduler.RunFor(1s);
        EXPECT_NE(Screen(), BlackScreen({320, 240}));
        EXPECT_EQ((timers.*a.timer).Enabled(), !a.endsByItself);

        Start(TransitionOut(scope, a.type));
        scheduler.RunFor(1s);
        EXPECT_TRUE(finished);
        EXPECT_FALSE(AnyTimerOn());
        EXPECT_EQ(Screen(), BlackScreen({320, 240}));
        EXPECT_EQ(state.KeepTrails, 0);
        if (a.type == 16) {
            EXPECT_EQ(state.FloatCount, 1) << "the out-type of every Float resets the count";
        }
        scheduler.RunFor(1s);
        EXPECT_EQ(Screen(), BlackScreen({320, 240})) << "nothing drawn after the out-call";
    }
}

// With QuitFlag set 100 ms into the animation, the timer is off within 20 ms. The screen captured
// then stays the same for the next second.
TEST_F(AnimatedTypes, AnEndingShowSwitchesTheTimerOffAtItsNextTick) {
    for (const AnimatedType& a : kAnimatedTypes) {
        SCOPED_TRACE(a.type);
        StartIn(a.type);
        scheduler.RunFor(100ms);
        saver.QuitFlag = -1;
        scheduler.RunFor(20ms);
        EXPECT_FALSE((timers.*a.timer).Enabled());
        const QImage atEnd = Screen();
        scheduler.RunFor(1s);
        EXPECT_EQ(Screen(), atEnd);
    }
}

// For the zoom-ins the out-call waits for the zoom-in still running, so it is unfinished after 100
// ms. Setting QuitFlag ends that wait within 10 ms.
TEST_F(AnimatedTypes, AZoomOutStopsWaitingWhenTheShowEnds) {
    for (const std::int16_t type : {21, 22, 23}) {
        SCOPED_TRACE(type);
        StartIn(type);
        Start(TransitionOut(scope, type));
        scheduler.RunFor(100ms);
        EXPECT_FALSE(finished) << "the zoom-in still runs";
        saver.QuitFlag = -1;
        scheduler.RunFor(10ms);
        EXPECT_TRUE(finished);
    }
}

// The whole show over solid pictures, red and then green, with one animated type.
class AnimatedShow : public ::testing::Test, protected testsupport::ShowRun {
protected:
    // Writes a red a.bmp and, when pictures is 2, a green b.bmp. It then clears the type-1 flag
    // that Configure set and enables only the given type: type 13 sets EffectFlags[12].
    void StartWith(std::int16_t type, int pictures) {
        const QRgb colours[] = {testsupport::kRed, testsupport::kGreen};
        for (int i = 0; i < pictures; ++i)
            testsupport::SavePicture(temp, std::string("pics/") + char('a' + i) + ".bmp",
                                     testsupport::FilledPicture(64, 48, colours[i]), "BMP");
        saver::SettingsState& s = engine.saver.settings;
        s.EffectFlags[0] = 0;
        s.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
        s.SeOption = type;
        saver::SeedRandom(engine.saver.random, "show");  // as the start-up does
        Start();
    }

    int PixelsOf(QRgb colour) const {
        const QImage frame = form->Frame();
        int count = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) count += frame.pixel(x, y) == colour;
        return count;
    }
};

class AnimatedShowOfType : public AnimatedShow, public ::testing::WithParamInterface<AnimatedType> {};

// At 1 s the first picture is animated: red, no green, Picture2 hidden. By 3 s the display step at
// 2 s has taken red away and brought green. After EndRun and 10 ms the type's timer is off.
TEST_P(AnimatedShowOfType, TheScreenShowsTheAnimationOfEachPictureInTurn) {
    const AnimatedType& a = GetParam();
    StartWith(a.type, 2);
    engine.scheduler.RunFor(1s);
    EXPECT_GT(PixelsOf(testsupport::kRed), 0);
    EXPECT_EQ(PixelsOf(testsupport::kGreen), 0);
    EXPECT_FALSE(form->Pictures().Picture2.Visible);

    engine.scheduler.RunFor(2s);
    EXPECT_EQ(PixelsOf(testsupport::kRed), 0) << "the next item stopped the animation";
    EXPECT_GT(PixelsOf(testsupport::kGreen), 0);

    form->EndRun();
    engine.scheduler.RunFor(10ms);
    EXPECT_FALSE((form->Timers().*a.timer).Enabled());
}

// One type of each family, and the corner zooms.
INSTANTIATE_TEST_SUITE_P(Families, AnimatedShowOfType,
                         ::testing::Values(kAnimatedTypes[0], kAnimatedTypes[3], kAnimatedTypes[5], kAnimatedTypes[6]),
                         [](const ::testing::TestParamInfo<AnimatedType>& info) {
                             // Names the cases Type9, Type13, Type21 and Type22 after the four
                             // chosen entries.
                             return "Type" + std::to_string(info.param.type);
                         });

// With one picture and type 13, no display step is recorded in 7 s, three and a half display
// times, and Timer5 keeps the red picture moving.
TEST_F(AnimatedShow, OnePictureKeepsFlyingForTheWholeShow) {
    StartWith(13, 1);
    steps.clear();
    engine.scheduler.RunFor(7s);
    EXPECT_TRUE(steps.empty()) << "no display step takes it away";
    EXPECT_TRUE(form->Timers().Timer5.Enabled());
    EXPECT_GT(PixelsOf(testsupport::kRed), 0);
}

}  // namespace
