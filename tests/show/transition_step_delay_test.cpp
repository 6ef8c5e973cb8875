// The paced wait between transition steps: its length follows p and the speed, and short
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

TEST_F(StepDelayPacing, LastsPUnitsTimesHalfTheSpeedPlusOne) {
    struct Case {
        std::int16_t p, speed;
        int calls;
        std::chrono::milliseconds length;
    };
    const Case cases[] = {
        {6000, 5, 1, 18ms},     // Curtains: 6000 x 1 us x 3
        {6000, 10, 1, 33ms},
        {6000, 1, 1, 0ms},      // 6 ms stay owed
        {6000, 1, 2, 12ms},
        {1000, 1, 9, 0ms},      // 9 ms stay owed
        {1000, 1, 10, 10ms},
        {6, 1, 1666, 0ms},      // small random blocks: 9.996 ms owed
        {6, 1, 1667, 10ms},
        {0, 5, 1000, 0ms},      // p = 0 waits not at all
        {1800, 5, 480, 2592ms},  // Stripes sides on a 1920-pixel frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p " << c.p << " speed " << c.speed << " calls " << c.calls);
        SetUpFrame(1, 1, c.speed);
        EXPECT_EQ(RunToEnd(Delays(scope, c.calls, c.p)), c.length);
    }
}

TEST_F(StepDelayPacing, WhatIsOwedCarriesIntoTheNextTransition) {
    SetUpFrame(1, 1, 1);
    EXPECT_EQ(RunToEnd(Delays(scope, 150, 20)), 0ms);  // 3 ms owed
    EXPECT_EQ(RunToEnd(Delays(scope, 350, 20)), 10ms);
    EXPECT_EQ(state.StepDelayOwed, 0ns);
}

TEST_F(StepDelayPacing, ANonPositiveSpeedWaitsNotAtAll) {
    for (const std::int16_t speed : {0, -3}) {
        SetUpFrame(1, 1, speed);
        EXPECT_EQ(RunToEnd(Delays(scope, 10, 300)), 0ms);
    }
}

}  // namespace
