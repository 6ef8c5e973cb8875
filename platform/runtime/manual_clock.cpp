/*
 * Keeps a manual clock as a fixed starting instant plus an elapsed span, both in milliseconds. The
 * constructor builds the instant from the given fields with std::chrono's calendar and installs
 * this clock; the destructor installs null. Now splits start plus elapsed back into fields the
 * same way, so no time zone enters.
 */
#include "platform/runtime/manual_clock.h"

namespace platform {

using namespace std::chrono;

ManualClock::ManualClock(LocalTime start) {
    const sys_days day = year_month_day(year(start.year), month(static_cast<unsigned>(start.month)),
                                        std::chrono::day(static_cast<unsigned>(start.day)));
    start_ = day + hours(start.hour) + minutes(start.minute) + seconds(start.second) + milliseconds(start.millisecond);
    InstallClock(this);
}

ManualClock::~ManualClock() { InstallClock(nullptr); }

LocalTime ManualClock::Now() const {
    const sys_time<milliseconds> now = start_ + elapsed_;
    const sys_days day = floor<days>(now);
    const year_month_day date(day);
    // hh_mm_ss splits the time since midnight: 45296789 ms gives 12:34:56.789.
    const hh_mm_ss<milliseconds> time(now - day);
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

}  // namespace platform
