#pragma once
// The engine's context: every module's variables, owned by the program.
#include "platform/single_instance.h"
#include "saver/show/show_state.h"
#include "saverlib/saver_context.h"

#include <optional>

namespace show {

struct Engine {
    saver::SaverContext saver;
    ShowState show;
    std::optional<platform::InstanceClaim> instanceClaim;  // held while the engine runs
};

}  // namespace show
