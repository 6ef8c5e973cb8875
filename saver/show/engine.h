#pragma once
// The engine's context: every module's variables, owned by the program.
#include "platform/desktop/single_instance.h"
#include "platform/runtime/event_scheduler.h"
#include "saver/dialogs/dialog_context.h"
#include "saver/dialogs/dialogs_state.h"
#include "saver/show/show_state.h"
#include "saverlib/saver_context.h"

#include <optional>

namespace show {

struct Engine {
    // A virtual clock makes the whole engine run in virtual time (tests).
    explicit Engine(platform::ManualClock* virtualClock = nullptr) : scheduler(virtualClock) {}

    platform::EventScheduler scheduler;  // first: it outlives everything that waits on it
    saver::SaverContext saver;
    ShowState show;
    dialogs::DialogsState dialogs;
    dialogs::DialogContext dialogContext{saver, scheduler, dialogs, show.UpdateRunning, show.ColorDepthBits, {}};
    std::optional<platform::InstanceClaim> instanceClaim;  // held while the engine runs
};

}  // namespace show
