#pragma once
// Zoom, 4 Corner Zoom 1 and 4 Corner Zoom 2: the new picture grows from a small copy in the
// centre (Zoom) or from four copies in the corners (the corner zooms, 2 leaving their trails) to
// its full size on the black form, and shrinks back when the next out-call takes it away. Each
// direction runs on a timer of its own and ends by itself.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

// Builds the type's frames from Picture1: 16 growing to the whole screen for Zoom (21), 10
// growing to 0.6 of it for the corner zooms (22, 23).
platform::Task PrepareZoomFrames(TransitionScope& scope, std::int16_t type);

// One type and one picture: the frames built for the first display serve every later one.
bool ZoomFramesServeAgain(const TransitionScope& scope);

// Hide the frame, clear the form and start the zoom-in on Timer9 (Zoom) or Timer7 (corners).
void StartZoomIn(TransitionScope& scope);
void StartCornerZoomIn(TransitionScope& scope);

// Wait for a zoom-in still running, play the zoom-out on Timer10 or Timer8 and wait for its end;
// the form is black then; the frames are let go unless they serve again. Both return at
// once when the show ends.
platform::Task ZoomOut(TransitionScope& scope);
platform::Task CornerZoomOut(TransitionScope& scope);

// The Timer events of Timer9, Timer10, Timer7 and Timer8: one frame each.
platform::Task ZoomInTick(TransitionScope& scope);
platform::Task ZoomOutTick(TransitionScope& scope);
platform::Task CornerZoomInTick(TransitionScope& scope);
platform::Task CornerZoomOutTick(TransitionScope& scope);

}  // namespace show
