#pragma once
// Once a day, when the saver is set to, a random picture of the image folder becomes the desktop
// wallpaper.
#include "saverlib/saver_context.h"

namespace show {

// Does its work on the first call of a day that WPCreateType 1 asks for and returns at once
// otherwise: a picture picked at random is fitted to the screen, saved as the wallpaper bitmap and
// set tiled or centred as the desktop is, and the day is stored in WPCreateDate. A picture that
// cannot be made the wallpaper says "Can not display " & its path, unless the show is already
// ending, and ends the show; the day is then not stored, so the next start tries again.
void MakeDailyWallpaper(saver::SaverContext& context);

}  // namespace show
