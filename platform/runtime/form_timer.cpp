/*
 * Runs a form timer on the event scheduler. Each tick first arms the next one, then starts the
 * handler as a spawned task. While that task runs, busy_ makes later ticks skip the handler. The
 * task's onDone clears busy_ through a weak handle to self_, and does nothing if the timer is
 * already gone.
 */
#include "platform/runtime/form_timer.h"

namespace platform {

void FormTimer::SetStepHandler(std::function<void()> step) {
    handler_ = [step = std::move(step)]() -> Task {
        step();
        co_return;
    };
}

void FormTimer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Schedule();
}

void FormTimer::SetInterval(Milliseconds interval) {
    interval_ = interval;
    Schedule();
}

void FormTimer::Schedule() {
    scheduler_.Cancel(pending_);
    pending_ = 0;
    if (enabled_ && interval_.count() > 0) pending_ = scheduler_.After(interval_, [this] { Tick(); });
}

void FormTimer::Tick() {
    pending_ = 0;
    Schedule();  // the next tick counts from this one; the handler may still change it
    if (busy_ || !handler_) return;
    busy_ = true;
    scheduler_.Spawn(handler_(), [self = std::weak_ptr<FormTimer*>(self_)] {
        if (const auto timer = self.lock()) (*timer)->busy_ = false;
    });
}

}  // namespace platform
