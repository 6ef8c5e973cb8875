#pragma once
// The dispatch of a display step: each effect type's procedure and arguments, in and out.
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"

#include <cstdint>
#include <string>

namespace show {

// Builds the frames that Flying Images and the zooms need before their in-transition.
platform::Task PrepareEffect(TransitionScope& scope, std::int16_t type);

// Brings the new picture of Picture1 into the frame with type's in-transition, then prints the
// picture's texts over it (the stepped types only).
platform::Task TransitionIn(TransitionScope& scope, std::int16_t type, const std::string& imageName);

// Takes the picture in the frame away with type's out-transition.
platform::Task TransitionOut(TransitionScope& scope, std::int16_t type);

}  // namespace show
