#pragma once
// What the configuration windows work on: the saver's variables, their own, and the show's few
// that they read or clear. The show owns all of it; a test builds one of its own.
#include "platform/runtime/event_scheduler.h"
#include "saver/dialogs/dialogs_state.h"
#include "saverlib/saver_context.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace dialogs {

struct DialogContext {
    saver::SaverContext& saver;
    platform::EventScheduler& scheduler;  // the windows' timers wait here
    DialogsState& state;
    std::int16_t& UpdateRunning;          // the show's: -1 while the web update runs
    const std::int16_t& ColorDepthBits;   // bits per pixel, measured by the start-up
    QPointer<QWidget> showWindow;         // the show window while it is loaded
};

}  // namespace dialogs
