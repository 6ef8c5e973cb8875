#pragma once
// The transitions that sweep strips or columns across the frame Picture2: the in-procedures
// copy the new picture from Picture1, the out-procedures the blank Picture3 over the old one.
// Each returns at its next step boundary once the show is ending.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

// None: the whole picture at once, and a frame cleared at once.
void PlainIn(TransitionScope& scope);
void PlainOut(TransitionScope& scope);

// Curtains: two strips of s pixels travel, with StepDelay(p) after each pair.
platform::Task CurtainsSidesOpen(TransitionScope& scope, std::int16_t s, std::int16_t p);
platform::Task CurtainsSidesClose(TransitionScope& scope, std::int16_t s, std::int16_t p);
platform::Task CurtainsTopBottomOpen(TransitionScope& scope, std::int16_t s, std::int16_t p);
platform::Task CurtainsTopBottomClose(TransitionScope& scope, std::int16_t s, std::int16_t p);

// Blinds: count + 2 slats thicken pixel by pixel, with StepDelay(p) after every slat.
platform::Task BlindsVerticalIn(TransitionScope& scope, std::int16_t count, std::int16_t p);
platform::Task BlindsVerticalOut(TransitionScope& scope, std::int16_t count, std::int16_t p);
platform::Task BlindsHorizontalIn(TransitionScope& scope, std::int16_t count, std::int16_t p);
platform::Task BlindsHorizontalOut(TransitionScope& scope, std::int16_t count, std::int16_t p);

// Slides: the new picture slides in from the left in n + 1 positions; a black column of s
// pixels sweeps the old one away.
platform::Task SlidesIn(TransitionScope& scope, std::int16_t n, std::int16_t p);
platform::Task SlidesOut(TransitionScope& scope, std::int16_t s, std::int16_t p);

// Stripes: cells of cellWidth x cellHeight close in from both sides (Sides: rows alternate
// from the left and the right) or from the top and the bottom (columns alternate).
platform::Task StripesSidesIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p);
platform::Task StripesSidesOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p);
platform::Task StripesTopBottomIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight,
                                  std::int16_t p);
platform::Task StripesTopBottomOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight,
                                   std::int16_t p);

}  // namespace show
