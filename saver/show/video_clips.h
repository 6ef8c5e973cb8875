#pragma once
// The show's video clips: one clip at a time under the alias VidClip, played inside the show
// window at its own size and centred, or full screen; a watch timer repeats a clip that is the
// folder's only file (forward, or forward and backward in turn) and otherwise closes it at its
// end and brings in the next item.
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/task.h"
#include "saver/show/show_state.h"
#include "saver/show/show_timers.h"
#include "saverlib/saver_context.h"

#include <cstdint>
#include <functional>
#include <string>

namespace show {

struct VideoClipScope {
    saver::SaverContext& saver;   // QuitFlag, settings (EnlargeImage, VideoReversePlay), images (ImageCount)
    ShowState& show;              // VideoDirection
    ShowTimers& timers;           // Timer11 (sound loop), Timer12 (the watch)
    platform::EventScheduler& scheduler;  // runs the show on while a clip prepares
    std::int16_t& RetakePointer;  // a field of the show window
    // Brings in the next item once a finished clip has been closed.
    std::function<platform::Task()> showNextAfterVideo;
    // Sees each command string as it is sent; nothing while empty.
    std::function<void(const std::string&)> observeCommand = {};
};

// The text up to and including its first blank, which text loses; all of it, leaving text empty,
// when it has none. A returned part of two or more characters ending in one of ".,?!" hands that
// mark back to the front of text.
std::string SplitFirstWord(std::string& text);

void MaxOf(std::int16_t a, std::int16_t b, std::int16_t& result);

// Opens the clip at path and places it centred in the window hWnd of widthPx x heightPx pixels;
// opened says whether it opened. An open error is shown in a message box, once: a clip that did
// not open is not placed. A place error is shown the same way. Input and timers run while the
// clip prepares; when the show ends meanwhile nothing more happens.
platform::Task OpenVideoClip(VideoClipScope& scope, std::string path, std::int32_t hWnd, std::int32_t widthPx,
                             std::int32_t heightPx, bool& opened);

// Plays the clip with argument "" or "Reverse"; full screen when EnlargeImage is 1.
void PlayVideoClip(VideoClipScope& scope, const std::string& argument);

// The Timer event of Timer12. A clip that is not open (it failed to) gives way to the next item,
// even when it was the folder's only one.
platform::Task VideoWatchTick(VideoClipScope& scope);

}  // namespace show
