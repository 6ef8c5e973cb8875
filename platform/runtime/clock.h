#pragma once
// Every reading of the time goes through one replaceable clock, so tests can run a long show or
// a daily check in an instant.
#include <chrono>
#include <string>

namespace platform {

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() const = 0;
    // Steady time for intervals and deadlines; never goes back.
    virtual std::chrono::milliseconds Elapsed() const = 0;
    // Lets span pass by this clock: the system's sleeps, a test's clock moves on at once.
    virtual void Pass(std::chrono::milliseconds span) const = 0;
};

// The clock in force: the system's, unless a test installed its own.
const Clock& CurrentClock();
// nullptr restores the system clock. The caller keeps the clock alive while it is installed.
void InstallClock(const Clock* clock);

// Today as mm-dd-yyyy, the form in which dates are stored and compared.
std::string DateText(const LocalTime& time);
// hh:mm:ss, 24 hours.
std::string TimeText(const LocalTime& time);
// Seconds since midnight with their fraction, as single precision.
float SecondsSinceMidnight(const LocalTime& time);

}  // namespace platform
