#pragma once
// The waits between the steps of a stepped transition.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <chrono>
#include <cstdint>
#include <utility>

namespace show {

// StepDelay(p) stands for 20 x p x DelayFactor² empty loop iterations, each taken to last
// kStepDelayIteration. At that rate a full-screen transition at the middle speed (DelayFactor 5,
// 1920 x 1080) lasts from 0.6 s (Blinds across) to 3.9 s (Slides out), most of them 1 to 2 s; and
// every type keeps its designed speed relative to the others and to DelayFactor, because the time
// is the iteration count and nothing else.
inline constexpr std::chrono::nanoseconds kStepDelayIteration{100};
// Owed time is slept only once it has added up to this much. Most single delays are far shorter
// (Blinds owes 0.02 ms a copy at the fastest speed, 0.5 ms at the middle one); sleeping each alone
// would cost a wake-up per step for a pause no screen can show: 4 ms is one refresh at 240 Hz.
inline constexpr std::chrono::milliseconds kStepDelayShortestSleep{4};

// The delay of one step; p = 0 waits not at all. Time too short to sleep is kept in the
// transition state and slept with the delays that follow.
platform::Task StepDelay(TransitionScope& scope, std::int16_t p);

// The window shows the frame (and the form) as drawn so far.
inline void ShowFrame(TransitionScope& scope) {
    const ChangedAreas changed{scope.pictures.Picture2.TakeChanged(), std::exchange(scope.state.FormChanged, QRegion())};
    if (scope.frameChanged) scope.frameChanged(changed);
}

// One pass of the event loop: the window shows what the step drew, input and timers run.
platform::Task PumpEvents(TransitionScope& scope);

// True once the show is ending; every step tests it after pumping.
inline bool Quitting(const TransitionScope& scope) { return scope.saver.QuitFlag == -1; }

}  // namespace show
