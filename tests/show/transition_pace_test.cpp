// How long each stepped type lasts on the manual clock, on two screen sizes at the fastest, the
// middle and the slowest speed.
#include "saver/show/transitions/circle_transitions.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/transition_table.h"
#include "tests/show/transition_fixture.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

// The pace tests run hundreds of thousands of full-screen steps: the frames are compared once per
// run, the frame tests compare them at every step.
class TransitionPace : public ::testing::Test, protected testsupport::TransitionFixture {
protected:
    TransitionPace() { comparesAtEndOnly = true; }
};

struct Range {
    milliseconds least, most;
};

// The animated types run on their own timers; Rain Drops is paced below on a screen of the frame's width.
std::vector<std::int16_t> SteppedTypes() {
    std::vector<std::int16_t> types;
    for (std::int16_t type = 2; type <= 25; ++type)
        if (show::KindOfEffect(type) == show::EffectKind::Stepped && type != show::effect::kRainDrops) types.push_back(type);
    return types;
}

// One case per type and screen size, so that they run side by side.
class SteppedTypePace : public ::testing::TestWithParam<std::tuple<std::int16_t, std::pair<int, int>>>, protected testsupport::TransitionFixture {
protected:
    SteppedTypePace() { comparesAtEndOnly = true; }
};

TEST_P(SteppedTypePace, LastsAHumanTimeAtEachSpeedAndOnEachScreenSize) {
    struct SpeedCase {
        std::int16_t speed;
        Range range;
    };
    const SpeedCase speeds[] = {{1, {200ms, 1500ms}}, {5, {800ms, 4000ms}}, {10, {0ms, 12000ms}}};
    const auto& [type, size] = GetParam();
    const auto& [width, height] = size;
    milliseconds slower[2]{};
    for (const SpeedCase& c : speeds) {
        SCOPED_TRACE(testing::Message() << "type " << type << " at " << width << "x" << height << " speed " << c.speed);
        const show::TransitionProcedure directions[] = {show::ProceduresOf(type).out, show::ProceduresOf(type).in};
        for (int d = 0; d < 2; ++d) {
            SetUpFrame(width, height, c.speed);
            const milliseconds length = RunToEnd(directions[d](scope));
            EXPECT_GE(length, c.range.least) << (d == 0 ? "out" : "in");
            EXPECT_LE(length, c.range.most) << (d == 0 ? "out" : "in");
            EXPECT_GT(length, slower[d]) << "a higher speed number is slower";
            slower[d] = length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SteppedTypePace,
                         ::testing::Combine(::testing::ValuesIn(SteppedTypes()),
                                            ::testing::Values(std::pair(1024, 768), std::pair(1920, 1080))));

TEST_F(TransitionPace, RainDropsLastAHumanTimeOnAScreenOfTheFramesWidth) {
    const std::pair<int, int> sizes[] = {{1024, 768}, {1920, 1080}};
    const std::pair<std::int16_t, Range> speeds[] = {{1, {200ms, 1500ms}}, {5, {800ms, 4000ms}}, {10, {0ms, 12000ms}}};
    for (const auto& [width, height] : sizes) {
        for (const auto& [speed, range] : speeds) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " speed " << speed);
            SetUpFrame(width, height, speed);
            const milliseconds length = RunToEnd(show::RainDropsOnScreen(scope, show::kRainDropsP, show::CircleMode::NewPicture, width));
            EXPECT_GE(length, range.least);
            EXPECT_LE(length, range.most);
        }
    }
}

}  // namespace
