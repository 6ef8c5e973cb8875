#pragma once
// The 25 effect types and the random choices among them.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"
#include "saverlib/saver_context.h"

#include <cstdint>

namespace show {

inline constexpr std::int16_t kRandomEffect = 99;  // SeOption: a random enabled type each time

// The p of Rain Drops' steps, whose number follows the screen's width.
inline constexpr std::int16_t kRainDropsP = 650;

enum class EffectKind {
    Stepped,   // draws into the frame in steps inside one call
    Animated,  // hides the frame and runs on a timer of the show window until the next out-call
};

using TransitionProcedure = platform::Task (*)(TransitionScope& scope);

// What runs for a type in each direction, with the type's arguments.
struct EffectProcedures {
    TransitionProcedure out;  // over the old picture in Picture2
    TransitionProcedure in;   // the new picture of Picture1 into Picture2
};

// The kind of type 1 to 25.
EffectKind KindOfEffect(std::int16_t type);

// The type whose procedures run for type: the type itself, or 1 (Plain) for one not built yet.
std::int16_t EffectTypeShown(std::int16_t type);

// The procedures of EffectTypeShown(type).
const EffectProcedures& ProceduresOf(std::int16_t type);

// A random enabled type; 2 when no entry is enabled.
std::int16_t PickRandomEffect(saver::SaverContext& saver);

// type or a random sibling of it. Draws two random numbers whatever the type.
std::int16_t PickEffectVariant(saver::RandomState& random, std::int16_t type);

// The out-type of a display step. outBase is SeOption (in demo mode its value before the demo
// step); floatRunning tells a Float is on the screen; previousType is LastEffectType from before
// this step's in-type choice.
std::int16_t ChooseOutType(saver::SaverContext& saver, std::int16_t outBase, bool floatRunning,
                           std::int16_t previousType);

// With random types: the type that takes the old picture away, given the random pick. A pick
// that needs an animation of its own gives way to the type the picture came in with.
std::int16_t OutTypeOfPick(std::int16_t pick, std::int16_t previousType);

}  // namespace show
