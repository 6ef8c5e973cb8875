#pragma once
// Loads the next show picture off screen and sizes it for the coming in-transition.
#include "platform/runtime/task.h"
#include "saver/show/engine.h"
#include "saver/show/show_pictures.h"

#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace show {

// What the fitting compares against, in twips: the screen, and the form's inner area.
struct ShowGeometry {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t formScaleWidth = 0;
    std::int32_t formScaleHeight = 0;
};

// The size a picture of fileSize pixels is decoded at for the in-transition type: fitted to the
// screen when it is larger than the screen (for Flying Images and the zooms only the least size,
// reached by a JPEG decoder's own reduction), for Float the size of its float box when it does not
// float whole, its own size otherwise.
QSize ShowDecodeSize(const ShowGeometry& geometry, std::int16_t type, QSize fileSize);

// Loads path (folder included; empty in demo mode) into Picture1 and fits it for the
// in-transition type; the file is decoded off the event loop, at the size it is shown. A file
// that cannot be shown gives "Can not display " & path, leaves Picture1 empty and ends the show
// unless it is locked; when the show ended during the decode nothing more happens. pumpEvents
// lets window events run after a slow redraw; the show's QuitFlag is read after it.
// early, when it was started for the same path, geometry and type, is taken over instead of a
// decode of its own.
class EarlyDecode;
platform::Task LoadShowImage(Engine& engine, ShowPictures& pictures, ShowGeometry geometry, std::string path,
                             std::int16_t type, std::function<void()> pumpEvents, std::shared_ptr<EarlyDecode> early = {});

// Starts the decode that LoadShowImage would do, on a thread of its own at once: the first
// picture decodes while the show window comes up, and the show's memories are mapped meanwhile.
std::shared_ptr<EarlyDecode> StartEarlyDecode(const Engine& engine, const ShowGeometry& geometry, const std::string& path,
                                              std::int16_t type, const ShowMemories& memories);

}  // namespace show
