#pragma once
// The two desktop settings the engine reads from the registry store.
#include <cstdint>

namespace saver {

struct DesktopState {
    std::int32_t ScreenSaveUsePassword = 0;  // 1: the desktop asks its password when the saver ends
    std::int16_t TileWallpaperValue = 0;     // 1: the wallpaper is tiled
    // A store that cannot be read is said once on standard error, and in a message box unless the
    // show runs, which has no one to answer a box.
    bool StoreFailureInBox = true;
    bool StoreFailureReported = false;
};

}  // namespace saver
