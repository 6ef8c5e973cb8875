/*
 * Tests how a display delay given in seconds is run as timer intervals of at most sixty seconds.
 * RunTicks mimics the show: SplitDelay turns the seconds into a first interval in milliseconds and
 * fills a rest text. Then each tick passes the interval, the rest text and two counters to
 * DelayElapsed, which rewrites them and returns 1 on the tick that ends the delay.
 */
#include "saverlib/display_delay.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace saver;

// One tick's outcome: the interval and rest text as DelayElapsed left them, and its return value.
struct Tick {
    std::int32_t interval;  // what the timer runs next
    std::string rest;
    int elapsed;
};

// Runs the display timer the way the show does and records each tick.
std::vector<Tick> RunTicks(std::int32_t seconds, int ticks, std::int32_t& firstInterval) {
    std::string rest;
    SplitDelay(seconds, rest);
    // SplitDelay has rewritten seconds into the first interval in milliseconds.
    firstInterval = seconds;
    std::int32_t ms = seconds, total = 0;
    std::int16_t started = 0;
    std::vector<Tick> result;
    for (int i = 0; i < ticks; ++i) {
        // The same variables carry over between ticks, so each call sees what the previous one
        // left.
        const int elapsed = DelayElapsed(total, started, ms, rest);
        result.push_back({ms, rest, elapsed});
    }
    return result;
}

// Sixty seconds or less fit one interval: 60 becomes 60000 ms with the rest text cleared, and 8 s
// gives 8000 ms with every tick returning 1.
TEST(DisplayDelay, UpToSixtySecondsEveryTickEndsTheDisplay) {
    std::int32_t seconds = 60;
    std::string rest = "x";
    SplitDelay(seconds, rest);
    EXPECT_EQ(seconds, 60000);
    EXPECT_EQ(rest, "");
    std::int32_t first = 0;
    for (const Tick& tick : RunTicks(8, 3, first)) EXPECT_EQ(tick.elapsed, 1);
    EXPECT_EQ(first, 8000);
}

// Longer delays start at 60000 ms. For 150 s the ticks at 60 s and 120 s return 0 and set 60000
// and then 30000, the tick at 150 s returns 1 and sets 60000 again, and the cycle repeats.
TEST(DisplayDelay, LongTimesRunInSixtySecondSteps) {
    struct Case {
        std::int32_t seconds;
        std::vector<int> elapsedPerTick;
        std::vector<std::int32_t> intervals;
    };
    const Case cases[] = {
        {61, {0, 1, 0, 1}, {1000, 60000, 1000, 60000}},
        {120, {0, 1}, {60000, 60000}},
        {150, {0, 0, 1, 0, 0, 1}, {60000, 30000, 60000, 60000, 30000, 60000}},
        {180, {0, 0, 1}, {60000, 60000, 60000}},
    };
    for (const Case& c : cases) {
        std::int32_t first = 0;
        const std::vector<Tick> ticks = RunTicks(c.seconds, static_cast<int>(c.elapsedPerTick.size()), first);
        EXPECT_EQ(first, 60000) << c.seconds;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].elapsed, c.elapsedPerTick[i]) << c.seconds << " s, tick " << i;
            EXPECT_EQ(ticks[i].interval, c.intervals[i]) << c.seconds << " s, tick " << i;
        }
    }
}

// Rest texts after each tick are compared byte for byte, leading blank included.
TEST(DisplayDelay, RestTextsOfTheWorkedExample) {
    std::int32_t first = 0;
    const std::vector<Tick> ticks = RunTicks(150, 3, first);
    EXPECT_EQ(ticks[0].rest, " 30000");
    EXPECT_EQ(ticks[1].rest, "0");
    EXPECT_EQ(ticks[2].rest, " 90000");
    EXPECT_EQ(RunTicks(120, 1, first)[0].rest, " 0");
}

}  // namespace
