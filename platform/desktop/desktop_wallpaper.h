#pragma once
// The desktop wallpaper: kept in the registry store's "Wallpaper" value and shown at once on the
// running desktop, through that desktop's own settings program.
#include <string>

namespace platform {

enum class WallpaperResult {
    Applied,       // the desktop took the picture
    RecordedOnly,  // the store holds it, the desktop was left alone (none found, or none asked)
    ApplyFailed,   // a desktop's program was found but refused it
};

// Records path (made absolute) in the store, then hands it to the desktop that XDG_CURRENT_DESKTOP
// names, laid out as the store's TileWallpaper ("1": tiled) and WallpaperStyle ("2": stretched,
// else centred) say: through gsettings for the GNOME family, Cinnamon and MATE, xfconf-query for
// every backdrop of Xfce, plasma-apply-wallpaperimage for KDE Plasma, and feh on an X display
// where it names no other desktop that draws its own background. An empty path takes the picture
// away: no picture on those desktops, a black background through feh. A failed store write is not
// reported.
WallpaperResult SetDesktopWallpaper(const std::string& path);

// What the running desktop reports it shows as its wallpaper, as text that RestoreDesktopWallpaper
// takes back: the picture and layout of a desktop whose background lives in gsettings, or feh's
// own record ~/.fehbg. Empty where the desktop reports nothing this layer can give back.
std::string DesktopWallpaperState();

// Gives the desktop back the wallpaper of a DesktopWallpaperState; RecordedOnly for an empty or
// unknown state (the store is left as it is).
WallpaperResult RestoreDesktopWallpaper(const std::string& state);

// The black picture that feh is given for "no picture", kept in the Windows folder.
std::string BlackPicturePath();

}  // namespace platform
