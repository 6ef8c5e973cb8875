#pragma once
// The transitions made of growing filled circles, one procedure for both directions of a type:
// CircleMode::NewPicture copies the new picture of Picture1 into the frame Picture2, Blank the
// blank Picture3 over the old picture. Each returns at its next step boundary once the show is
// ending; otherwise it leaves the whole new picture (or the blank) in the frame.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

enum class CircleMode : std::int16_t { NewPicture = 1, Blank = 2 };

// Circle-Out: one circle grows in 82 steps from the centre until it covers the frame,
// StepDelay(p) after each.
platform::Task CircleOut(TransitionScope& scope, std::int16_t p, CircleMode mode);

// Rain Drops: one drop after the other at each point of a grid half a block apart, in random
// order, each growing in 20 steps to the radius of half a block (a block is a fifth of the
// screen's width), StepDelay(p) after each step.
platform::Task RainDrops(TransitionScope& scope, std::int16_t p, CircleMode mode);
// The same for a screen of screenWidthPixels.
platform::Task RainDropsOnScreen(TransitionScope& scope, std::int16_t p, CircleMode mode,
                                 std::int32_t screenWidthPixels);

}  // namespace show
