#pragma once
// A form's timer: it ticks every Interval while Enabled, never queues missed ticks and never runs
// its handler again while an earlier tick is still at work (a handler may wait between steps).
#include "platform/runtime/event_scheduler.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class FormTimer {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit FormTimer(EventScheduler& scheduler) : scheduler_(scheduler) {}
    ~FormTimer() { scheduler_.Cancel(pending_); }
    FormTimer(const FormTimer&) = delete;
    FormTimer& operator=(const FormTimer&) = delete;

    void SetHandler(std::function<Task()> handler) { handler_ = std::move(handler); }
    // A handler that does all its work at once, without waiting between steps.
    void SetStepHandler(std::function<void()> step);

    bool Enabled() const { return enabled_; }
    // Switching it on starts a fresh interval; switching it on again while on changes nothing.
    void SetEnabled(bool on);
    Milliseconds Interval() const { return interval_; }
    // A new interval starts counting at once; 0 stops the ticks while leaving the timer on.
    void SetInterval(Milliseconds interval);
    bool Busy() const { return busy_; }

    std::string Tag;  // the text a form keeps with its timer

private:
    void Schedule();
    void Tick();

    EventScheduler& scheduler_;
    std::function<Task()> handler_;
    bool enabled_ = false;
    bool busy_ = false;
    Milliseconds interval_{0};
    EventScheduler::Id pending_ = 0;
    std::shared_ptr<FormTimer*> self_ = std::make_shared<FormTimer*>(this);  // outlived by a running handler
};

}  // namespace platform
