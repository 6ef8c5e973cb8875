// One step of each cell and circle transition on a full-HD frame at the middle speed, with the
// arguments of their types. Compare step_time with wipe_bench's full-frame copy, the least a step
// that shows a new frame can cost.
#include "bench/transition_step_bench.h"
#include "saver/show/transitions/cell_transitions.h"
#include "saver/show/transitions/circle_transitions.h"

namespace {

using show::CircleMode;
using show::TransitionScope;

// DF 5: Diamond's p = DF x 10, Spiral's rint(DF / 2), the circles' DF x 20.
const benchsupport::NamedTransition kCells[] = {
    {"RandomBlocksIn3", [](TransitionScope& s) { return show::RandomBlocksIn(s, 10, 3); }},
    {"RandomBlocksOut3", [](TransitionScope& s) { return show::RandomBlocksOut(s, 10, 3); }},
    {"RandomBlocksIn7", [](TransitionScope& s) { return show::RandomBlocksIn(s, 5, 1); }},
    {"RandomBlocksOut7", [](TransitionScope& s) { return show::RandomBlocksOut(s, 5, 1); }},
    {"DiamondIn", [](TransitionScope& s) { return show::DiamondIn(s, 3, 3, 50); }},
    {"DiamondOut", [](TransitionScope& s) { return show::DiamondOut(s, 3, 3, 50); }},
    {"SpiralIn", [](TransitionScope& s) { return show::SpiralIn(s, 8, 2); }},
    {"SpiralOut", [](TransitionScope& s) { return show::SpiralOut(s, 8, 2); }},
    {"DiagonalIn18", [](TransitionScope& s) { return show::DiagonalIn(s, 18); }},
    {"DiagonalOut18", [](TransitionScope& s) { return show::DiagonalOut(s, 18); }},
    {"DiagonalIn20", [](TransitionScope& s) { return show::DiagonalIn(s, 20); }},
    {"DiagonalOut20", [](TransitionScope& s) { return show::DiagonalOut(s, 20); }},
};

const benchsupport::NamedTransition kCircles[] = {
    {"CircleOutIn", [](TransitionScope& s) { return show::CircleOut(s, 100, CircleMode::NewPicture); }},
    {"CircleOutOut", [](TransitionScope& s) { return show::CircleOut(s, 100, CircleMode::Blank); }},
    {"RainDropsIn",
     [](TransitionScope& s) { return show::RainDropsOnScreen(s, 100, CircleMode::NewPicture, benchsupport::kWidth); }},
    {"RainDropsOut",
     [](TransitionScope& s) { return show::RainDropsOnScreen(s, 100, CircleMode::Blank, benchsupport::kWidth); }},
};

const bool kRegistered =
    benchsupport::RegisterTransitionSteps("Cell", kCells) && benchsupport::RegisterTransitionSteps("Circle", kCircles);

}  // namespace
