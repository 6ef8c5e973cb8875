#pragma once
// Flying Images and Flying Images Fill: small copies of the new picture appear near the centre of
// the black form and fly outwards while they grow, on Timer5, until the next out-call. Fill
// (KeepTrails) leaves every earlier copy on the screen.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

namespace show {

// Turns Picture1 into the strip of the 21 frames, largest first, and moves the picture itself
// into PictTemp; the largest frame comes into view on the form band by band meanwhile.
platform::Task PrepareFlyingFrames(TransitionScope& scope);
// Hides the frame and starts Timer5.
void StartFlyingImages(TransitionScope& scope);
// Stops Timer5 and leaves the form black.
void StopFlyingImages(TransitionScope& scope);
// Timer5's tick: every item moves one level nearer, a new one may appear, all are drawn.
platform::Task FlyingImagesTick(TransitionScope& scope);

}  // namespace show
