#pragma once
#include "platform/clock.h"

namespace testsupport {

// A clock that moves only when told; installed while it lives.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(platform::LocalTime start);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    platform::LocalTime Now() const override;
    std::chrono::milliseconds Elapsed() const override { return elapsed_; }
    void Advance(std::chrono::milliseconds step) { elapsed_ += step; }

private:
    std::chrono::sys_time<std::chrono::milliseconds> start_;
    std::chrono::milliseconds elapsed_{0};
};

}  // namespace testsupport
