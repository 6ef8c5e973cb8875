#pragma once
// Installs a picture as the desktop wallpaper, with the layout values the desktop keeps.
#include "platform/desktop/desktop_wallpaper.h"

#include <cstdint>
#include <string>

namespace saver {

// style "Tile", "Center" or "Stretch"; any other text becomes "Stretch", in the caller's variable
// too. Writes TileWallpaper and WallpaperStyle, then, unless noApply is -1, shows path on the
// desktop. RecordedOnly when noApply is -1 or no desktop could take the picture.
platform::WallpaperResult SetWallpaper(const std::string& path, std::string& style, std::int16_t noApply);

}  // namespace saver
