#pragma once
// Loads the next show picture off screen and sizes it for the coming in-transition.
#include "saver/show/engine.h"
#include "saver/show/show_pictures.h"

#include <cstdint>
#include <functional>
#include <string>

namespace show {

// What the fitting compares against, in twips: the screen, and the form's inner area.
struct ShowGeometry {
    std::int32_t screenWidth = 0;
    std::int32_t screenHeight = 0;
    std::int32_t formScaleWidth = 0;
    std::int32_t formScaleHeight = 0;
};

// Loads path (folder included; empty in demo mode) into Picture1 and fits it for the
// in-transition type. A file that cannot be shown gives "Can not display " & path, unless the
// show is already ending, and ends the show. pumpEvents lets window events run after a slow
// redraw; the show's QuitFlag is read after it.
void LoadShowImage(Engine& engine, ShowPictures& pictures, const ShowGeometry& geometry, const std::string& path,
                   std::int16_t type, const std::function<void()>& pumpEvents);

}  // namespace show
