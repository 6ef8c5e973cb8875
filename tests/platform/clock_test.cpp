/*
 * Checks the date and time texts made from a local time, and that a live ManualClock stands in for
 * the system clock until it is destroyed.
 */
#include "platform/runtime/clock.h"
#include "platform/runtime/manual_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, TextsOfDateAndTime) {
    const platform::LocalTime time{2001, 3, 7, 9, 5, 3, 250};
    EXPECT_EQ(platform::DateText(time), "03-07-2001");
    EXPECT_EQ(platform::TimeText(time), "09:05:03");
    EXPECT_FLOAT_EQ(platform::SecondsSinceMidnight(time), 9 * 3600 + 5 * 60 + 3.25f);
}

TEST(Clock, AnInstalledClockReplacesTheSystemOne) {
    {
        platform::ManualClock clock({2030, 12, 31, 23, 59, 59, 0});
        EXPECT_EQ(platform::DateText(platform::CurrentClock().Now()), "12-31-2030");
        const auto before = platform::CurrentClock().Elapsed();
        clock.Advance(std::chrono::milliseconds(1500));
        EXPECT_EQ(platform::CurrentClock().Elapsed() - before, std::chrono::milliseconds(1500));
        // 23:59:59.000 plus 1500 ms is 00:00:00.500 the next day, so the date rolls into the next
        // year.
        EXPECT_EQ(platform::DateText(platform::CurrentClock().Now()), "01-01-2031");
    }
    EXPECT_NE(platform::CurrentClock().Now().year, 2031);
}

}  // namespace
