#pragma once
// The desktop values the engine reads from and writes to the current user's registry store.
#include "saverlib/desktop_state.h"

#include <string_view>

namespace saver {

enum class DesktopValueRead {
    Read,          // the variable holds the value; a missing value reads as 0
    KeyNotOpened,  // the store could not be opened: said as DesktopState tells, the variable kept its value
    ValueNotRead,  // the value is there but unusable: said as DesktopState tells, the variable kept its value
};

// Sets ScreenSaveUsePassword. Anything but Read means the switch is unknown: a caller that
// guards the desktop asks the password then.
DesktopValueRead ReadScreenSavePassword(DesktopState& desktop);

// Sets TileWallpaperValue; a text that is empty or not a number reads as 0. ValueNotRead (the
// value does not fit the 255-byte buffer) makes the start-up unload the show window.
DesktopValueRead ReadTileWallpaper(DesktopState& desktop);

// Sets a text value of the current user's subkey; a failure is not reported.
void WriteRegString(std::string_view subkey, std::string_view name, std::string_view text);

}  // namespace saver
