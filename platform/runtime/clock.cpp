/*
 * Supplies the system clock that CurrentClock returns unless a test has installed another, and
 * turns LocalTime readings into date text, time text or seconds.
 */
#include "platform/runtime/clock.h"

#include <cstdio>
#include <ctime>
#include <thread>

namespace platform {

namespace {

class SystemClock final : public Clock {
public:
    LocalTime Now() const override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm parts{};
        // The reentrant form fills parts in the local time zone without shared static storage.
        localtime_r(&seconds, &parts);
        const auto sinceEpoch = now.time_since_epoch();
        // The milliseconds within the current second, 0 to 999: everything since the epoch minus
        // its whole seconds.
        const int millis = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch)).count());
        return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, millis};
    }
    std::chrono::milliseconds Elapsed() const override {
        // Steady time is unaffected by changes to the wall clock. Its starting point is arbitrary,
        // so only differences mean anything.
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
    void Pass(std::chrono::milliseconds span) const override { std::this_thread::sleep_for(span); }
};

const SystemClock systemClock;
// Not owned. InstallClock stores the pointer exactly as given.
const Clock* installedClock = nullptr;

}  // namespace

const Clock& CurrentClock() { return installedClock ? *installedClock : systemClock; }

void InstallClock(const Clock* clock) { installedClock = clock; }

std::string DateText(const LocalTime& time) {
    char text[16];
    // Ten characters and a terminator fit the 16-byte buffer. The modulo keeps each field to its
    // width, so a year of 12345 prints as 2345.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", time.month % 100, time.day % 100, time.year % 10000);
    return text;
}

std::string TimeText(const LocalTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour % 100, time.minute % 100, time.second % 100);
    return text;
}

float SecondsSinceMidnight(const LocalTime& time) {
    // 1:02:03 and 500 ms give 3723.5. Below 86400, a float still resolves steps of about 1/128
    // second.
    return static_cast<float>(time.hour * 3600 + time.minute * 60 + time.second) + static_cast<float>(time.millisecond) / 1000.0f;
}

}  // namespace platform
