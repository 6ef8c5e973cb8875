// The paced wait between transition steps: its length follows the iteration count, and short
// waits add up before anything sleeps.
#include "saver/show/transitions/step_delay.h"
#include "tests/show/transition_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class StepDelayPacing : public ::testing::Test, protected testsupport::TransitionFixture {};

platform::Task Delays(show::TransitionScope& scope, int calls, std::int16_t p) {
    for (int i = 0; i < calls; ++i) co_await show::StepDelay(scope, p);
}

TEST_F(StepDelayPacing, LastsTwentyTimesPTimesTheSquareOfTheSpeedInIterations) {
    struct Case {
        std::int16_t p, speed;
        int calls;
        std::chrono::milliseconds length;
    };
    const Case cases[] = {
        {300, 5, 1, 15ms},     // Curtains: 20 x 300 x 25 x 100 ns
        {300, 10, 1, 60ms},
        {300, 1, 7, 4ms},      // 7 x 0.6 ms: 4 ms slept, 0.2 ms still owed
        {10, 1, 199, 0ms},     // 199 x 20 us stay owed
        {10, 1, 200, 4ms},
        {0, 5, 1000, 0ms},     // p = 0 waits not at all
        {75, 5, 480, 1800ms},  // Stripes sides on a 1920-pixel frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " speed " << c.speed << " calls " << c.calls);
        SetUpFrame(1, 1, c.speed);
        EXPECT_EQ(RunToEnd(Delays(scope, c.calls, c.p)), c.length);
    }
}

TEST_F(StepDelayPacing, WhatIsOwedCarriesIntoTheNextTransition) {
    SetUpFrame(1, 1, 1);
    EXPECT_EQ(RunToEnd(Delays(scope, 150, 10)), 0ms);  // 3 ms owed
    EXPECT_EQ(RunToEnd(Delays(scope, 50, 10)), 4ms);
    EXPECT_EQ(state.StepDelayOwed, 0ns);
}

TEST_F(StepDelayPacing, ANonPositiveSpeedWaitsNotAtAll) {
    for (const std::int16_t speed : {0, -3}) {
        SetUpFrame(1, 1, speed);
        EXPECT_EQ(RunToEnd(Delays(scope, 10, 300)), 0ms);
    }
}

}  // namespace
