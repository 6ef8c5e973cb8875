#pragma once
#include "platform/runtime/clock.h"

namespace platform {

// A clock that moves only when told, for tests that run long shows in an instant; installed
// while it lives.
class ManualClock final : public Clock {
public:
    explicit ManualClock(LocalTime start);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    LocalTime Now() const override;
    std::chrono::milliseconds Elapsed() const override { return elapsed_; }
    void Pass(std::chrono::milliseconds span) const override { elapsed_ += span; }
    void Advance(std::chrono::milliseconds step) { elapsed_ += step; }

private:
    std::chrono::sys_time<std::chrono::milliseconds> start_;
    // Passing time is no change of the clock's own state as its readers see it.
    mutable std::chrono::milliseconds elapsed_{0};
};

}  // namespace platform
