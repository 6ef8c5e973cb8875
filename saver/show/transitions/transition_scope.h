#pragma once
// What a transition works with: the show's picture boxes and timers, the scheduler it waits on,
// the shared state, and the window that shows each drawn step.
#include "platform/runtime/event_scheduler.h"
#include "saver/show/show_pictures.h"
#include "saver/show/show_timers.h"
#include "saver/show/transitions/transition_state.h"
#include "saverlib/saver_context.h"

#include <cstdint>
#include <functional>
#include <string>

namespace show {

struct TransitionScope {
    ShowPictures& pictures;
    ShowTimers& timers;
    platform::EventScheduler& scheduler;
    saver::SaverContext& saver;            // QuitFlag, settings (DelayFactor, SeOption, EffectFlags ...), random
    std::int16_t& RetakePointer;           // a field of the show window
    std::function<void()> frameChanged;    // the visible frame (or the form) was drawn on: show it
    TransitionState& state;
    // Prints the picture's header and footer lines on the frame; nothing while empty.
    std::function<void(const std::string&)> drawImageTexts = {};
};

}  // namespace show
