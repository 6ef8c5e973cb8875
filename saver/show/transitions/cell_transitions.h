#pragma once
// The transitions that cut the frame Picture2 into small cells and copy them in a pattern: the
// in-procedures copy cells of the new picture from Picture1, the out-procedures cells of the
// blank Picture3 over the old one. Each returns at its next step boundary once the show is
// ending; otherwise it leaves the whole new picture (or the blank) in the frame.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>

namespace show {

// Random Blocks: eight passes of squares at random places of a grid, the side s doubling after
// each pass, StepDelay(p) after every square. The places come from the saver's generator.
platform::Task RandomBlocksIn(TransitionScope& scope, std::int16_t s, std::int16_t p);
platform::Task RandomBlocksOut(TransitionScope& scope, std::int16_t s, std::int16_t p);

// Diamond: rings of cells of cellWidth x cellHeight grow from the centre, StepDelay(p) after
// every ring.
platform::Task DiamondIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p);
platform::Task DiamondOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p);

// Spiral: square cells of s pixels walked lap by lap from the border inwards, StepDelay(p) after
// each cell of a lap's first side.
platform::Task SpiralIn(TransitionScope& scope, std::int16_t s, std::int16_t p);
platform::Task SpiralOut(TransitionScope& scope, std::int16_t s, std::int16_t p);

// Diagonal: cells fill the frame along diagonals from the top-left corner (type 18), the
// bottom-right one (19) or both (20); the cell height 8 - DelayFactor carries the speed, and the
// steps share wholeP as their StepDelay (0: none).
platform::Task DiagonalIn(TransitionScope& scope, std::int16_t type, std::int32_t wholeP = 0);
platform::Task DiagonalOut(TransitionScope& scope, std::int16_t type, std::int32_t wholeP = 0);

}  // namespace show
