#pragma once
// The wallpaper bitmap: a picture fitted to the screen and saved as a Windows bitmap in the
// Windows folder, by the Create Wallpaper window and by the daily wallpaper alike.
#include "saverlib/settings_state.h"

#include <cstdint>
#include <string>

namespace saver {

// WindowsDir & "dravo_w.bmp".
std::string WallpaperFileName(const SettingsState& settings);

// The picture of picturePath for a screen of screenWidth x screenHeight twips: shrunk to fit it
// when wider or taller, enlarged to fill it on its limiting side when enlarge is set and it is
// both narrower and shorter, else as loaded. Written to file as a Windows bitmap that replaces the
// file whole. False, with file as it was, when the picture cannot be loaded or the file written.
bool MakeWallpaperBitmap(const std::string& picturePath, std::int32_t screenWidth, std::int32_t screenHeight, bool enlarge,
                         const std::string& file);

}  // namespace saver
