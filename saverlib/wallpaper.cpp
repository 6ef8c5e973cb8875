/*
 * Records a wallpaper layout as two values under the desktop key and, unless noApply is -1, hands
 * the picture to the desktop.
 */
#include "saverlib/wallpaper.h"

#include "platform/files/registry_store.h"
#include "saverlib/desktop_registry.h"

namespace saver {

namespace {

struct StyleValues {
    const char* style;
    const char* tileWallpaper;
    const char* wallpaperStyle;
};

constexpr StyleValues kStyles[] = {{"Center", "0", "0"}, {"Tile", "1", "0"}, {"Stretch", "0", "2"}};
constexpr const StyleValues& kStretch = kStyles[2];

const StyleValues& ValuesOfStyle(const std::string& style) {
    for (const StyleValues& values : kStyles)
        if (style == values.style) return values;
    return kStretch;
}

}  // namespace

platform::WallpaperResult SetWallpaper(const std::string& path, std::string& style, std::int16_t noApply) {
    const StyleValues& values = ValuesOfStyle(style);
    style = values.style;
    WriteRegString(platform::kDesktopKeyPath, "TileWallpaper", values.tileWallpaper);
    WriteRegString(platform::kDesktopKeyPath, "WallpaperStyle", values.wallpaperStyle);
    // The two layout values are already written when noApply is -1, so they are recorded even
    // though nothing is shown.
    if (noApply == -1) return platform::WallpaperResult::RecordedOnly;
    return platform::SetDesktopWallpaper(path);
}

}  // namespace saver
