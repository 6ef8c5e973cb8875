#pragma once
// Once a day, when the saver is set to, a random picture of the image folder becomes the desktop
// wallpaper.
#include "saverlib/saver_context.h"

namespace show {

// Does its work on the first call of a day that WPCreateType 1 asks for and returns at once
// otherwise: a picture picked at random is fitted to the screen, saved as the wallpaper bitmap and
// set tiled or centred as the desktop is, and the day is stored in WPCreateDate. Only pictures are
// drawn, never clips; when none can be made the wallpaper that day's is skipped (said on standard
// error, the day stored) and the show goes on. A folder with nothing to show stores nothing.
void MakeDailyWallpaper(saver::SaverContext& context);

}  // namespace show
