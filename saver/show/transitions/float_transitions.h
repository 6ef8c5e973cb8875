#pragma once
// Float, Multiple Float and Float - Fill: copies of the new picture float over the black form
// and bounce off its edges and off each other, on Timer4, until the next out-call. Positions,
// moves and speeds are twips of the form.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

// Places FloatCount copies (1; or 2 or 3 when FloatCount is not 1), hides the frame and starts
// Timer4 at 20 ms.
void StartFloat(TransitionScope& scope);
// Stops Timer4 and leaves the form black.
void StopFloat(TransitionScope& scope);
// Timer4's tick: every copy moves one step and is drawn; without KeepTrails what it left is
// erased.
platform::Task FloatTick(TransitionScope& scope);

// Whether two width x height rectangles with their top-left corners at (x1, y1) and (x2, y2)
// overlap, touching edges included: 0 when not, else 1 to 4 by the corner found inside.
std::int16_t TestFloatOverlap(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                              std::int32_t height);

}  // namespace show
