#pragma once
// The show window's timers; all are off at design.
#include "platform/runtime/form_timer.h"

namespace show {

struct ShowTimers {
    explicit ShowTimers(platform::EventScheduler& scheduler)
        : Timer1(scheduler), Timer3(scheduler), Timer4(scheduler), Timer5(scheduler),
          Timer7(scheduler), Timer8(scheduler), Timer9(scheduler), Timer10(scheduler), Timer11(scheduler),
          Timer12(scheduler), Timer13(scheduler), Timer14(scheduler), Timer15(scheduler), ProjectorHideWatch(scheduler) {}

    platform::FormTimer Timer1;   // final unload
    platform::FormTimer Timer3;   // display step
    platform::FormTimer Timer4;   // Float
    platform::FormTimer Timer5;   // Flying Images
    platform::FormTimer Timer7;   // 4 Corner Zoom in
    platform::FormTimer Timer8;   // 4 Corner Zoom out
    platform::FormTimer Timer9;   // Zoom in
    platform::FormTimer Timer10;  // Zoom out
    platform::FormTimer Timer11;  // sound loop
    platform::FormTimer Timer12;  // video watch
    platform::FormTimer Timer13;  // exit re-arm
    platform::FormTimer Timer14;  // projector start
    platform::FormTimer Timer15;  // projector pointer ignore
    // Keeps the projector's window hidden from its start until Timer14 brings it up: X lets no
    // program start another's windows hidden.
    platform::FormTimer ProjectorHideWatch;
};

}  // namespace show
