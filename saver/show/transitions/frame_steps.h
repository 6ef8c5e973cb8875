#pragma once
// What the stepped transitions are made of: 1:1 copies into the frame Picture2, and the end of
// a drawn step.
#include "platform/forms/picture_box.h"
#include "platform/runtime/task.h"
#include "saver/show/transitions/step_delay.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

// The rectangle (x, y, width, height) of source copied to the same place of the frame.
inline void CopyToFrame(TransitionScope& scope, const platform::PictureBox& source, int x, int y, int width,
                        int height) {
    scope.pictures.Picture2.CopyRect(source, x, y, width, height, x, y);
}

// All of source over the frame from (0, 0): the last copy of a transition whose cells may leave
// something uncovered.
inline void CopyAllToFrame(TransitionScope& scope, const platform::PictureBox& source) {
    CopyToFrame(scope, source, 0, 0, source.ScaleWidth(), source.ScaleHeight());
}

// What follows a drawn step: its delay, then one pump. The caller tests Quitting next.
inline platform::Task EndOfStep(TransitionScope& scope, std::int16_t p) {
    co_await StepDelay(scope, p);
    co_await PumpEvents(scope);
}

// EndOfStep for a step that may change no pixel of the frame (its copies fall where the same
// pixels are already, or beyond the frame): no pause is seen then, so none is waited.
inline platform::Task EndOfStepIfChanged(TransitionScope& scope, std::int16_t p) {
    if (scope.pictures.Picture2.HasChanged()) co_await StepDelay(scope, p);
    co_await PumpEvents(scope);
}

}  // namespace show
