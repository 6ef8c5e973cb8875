/*
 * Turns a step's p into owed time, banks it in StepDelayOwed and sleeps whole milliseconds only
 * once 10 ms have added up.
 */
#include "saver/show/transitions/step_delay.h"

namespace show {

std::chrono::nanoseconds StepDelayLength(std::int16_t p, std::int16_t delayFactor) {
    if (p <= 0 || delayFactor <= 0) return {};
    // Multiplying before dividing keeps odd products: p 1 at DelayFactor 2 owes 1000 × 3 / 2 =
    // 1500 ns.
    return kStepDelayUnit * (std::int64_t{p} * (delayFactor + 1)) / 2;
}

platform::Task StepDelay(TransitionScope& scope, std::int16_t p) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const std::chrono::nanoseconds length = StepDelayLength(p, scope.saver.settings.DelayFactor);
    if (length <= std::chrono::nanoseconds::zero()) co_return;
    scope.state.StepDelayOwed += length;
    if (scope.state.StepDelayOwed < kStepDelayShortestSleep) co_return;
    // The cast truncates, so 10.7 ms owed sleeps 10 ms and keeps 0.7 ms for later steps.
    const milliseconds sleep = duration_cast<milliseconds>(scope.state.StepDelayOwed);
    scope.state.StepDelayOwed -= sleep;
    co_await scope.scheduler.Wait(sleep);
}

platform::Task PumpEvents(TransitionScope& scope) {
    ShowFrame(scope);
    co_await scope.scheduler.Wait(std::chrono::milliseconds(0));
}

}  // namespace show
