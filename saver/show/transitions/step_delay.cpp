#include "saver/show/transitions/step_delay.h"

namespace show {

platform::Task StepDelay(TransitionScope& scope, std::int16_t p) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // The loop bounds of the busy wait it replaces; DelayFactor 1 to 10 and the transitions'
    // arguments keep p x DelayFactor x 5 far below 16 bits.
    const std::int32_t df = scope.saver.settings.DelayFactor;
    const std::int32_t outer = std::int32_t{p} * df * 5;
    const std::int32_t inner = df * 4;
    if (outer <= 0 || inner <= 0) co_return;
    scope.state.StepDelayOwed += kStepDelayIteration * (std::int64_t{outer} * inner);
    if (scope.state.StepDelayOwed < kStepDelayShortestSleep) co_return;
    const milliseconds sleep = duration_cast<milliseconds>(scope.state.StepDelayOwed);
    scope.state.StepDelayOwed -= sleep;
    co_await scope.scheduler.Wait(sleep);
}

platform::Task PumpEvents(TransitionScope& scope) {
    ShowFrame(scope);
    co_await scope.scheduler.Wait(std::chrono::milliseconds(0));
}

}  // namespace show
