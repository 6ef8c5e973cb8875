#pragma once
// What a transition works with: the show's picture boxes and timers, the scheduler it waits on,
// the shared state, and the window that shows each drawn step.
#include "platform/runtime/event_scheduler.h"
#include "saver/show/show_pictures.h"
#include "saver/show/show_timers.h"
#include "saver/show/transitions/transition_state.h"
#include "saverlib/saver_context.h"

#include <QRegion>
#include <cstdint>
#include <functional>
#include <string>

namespace show {

// What was drawn since the window last showed it: on the frame Picture2 in its own pixels, and
// on the form in the screen's.
struct ChangedAreas {
    QRegion frame;
    QRegion form;
};

struct TransitionScope {
    ShowPictures& pictures;
    ShowTimers& timers;
    platform::EventScheduler& scheduler;
    saver::SaverContext& saver;            // QuitFlag, settings (DelayFactor, SeOption, EffectFlags ...), random
    std::int16_t& RetakePointer;           // a field of the show window
    std::function<void(const ChangedAreas&)> frameChanged;  // the frame or the form was drawn on: show it
    TransitionState& state;
    // Prints the picture's header and footer lines on the frame; nothing while empty.
    std::function<void(const std::string&)> drawImageTexts = {};
};

}  // namespace show
