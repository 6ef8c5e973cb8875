#pragma once
// The waits between the steps of a stepped transition.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <chrono>
#include <cstdint>
#include <utility>

namespace show {

// StepDelay(p) waits p x kStepDelayUnit x (DelayFactor + 1) / 2: from the fastest speed (1) to
// the slowest (10) a step takes 5.5 times as long. Each type's p is set for the number of steps it
// takes on a screen, so that at speed 1 a transition lasts about half a second, at 5 one to three
// seconds, and at 10 a few seconds.
inline constexpr std::chrono::nanoseconds kStepDelayUnit{1000};
// Owed time is slept only once it has added up to this much. Most single delays are far shorter
// (Random Blocks owes a few microseconds a block); sleeping each alone would cost a wake-up per
// step for a pause no screen shows: the window presents at most once in 10 ms, so each wake-up's
// steps come in one paint.
inline constexpr std::chrono::milliseconds kStepDelayShortestSleep{10};

// What one StepDelay(p) owes at a speed; nothing for p or a speed of 0 or below.
std::chrono::nanoseconds StepDelayLength(std::int16_t p, std::int16_t delayFactor);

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
