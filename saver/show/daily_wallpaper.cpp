#include "saver/show/daily_wallpaper.h"

#include "platform/forms/twips.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error_line.h"
#include "saverlib/image_list.h"
#include "saverlib/main_settings.h"
#include "saverlib/random_numbers.h"
#include "saverlib/wallpaper.h"
#include "saverlib/wallpaper_bitmap.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

namespace show {

namespace {


// The pick is random whatever order the show follows; it moves the list's position all the same.
// A clip cannot be a wallpaper: when the draw gives one, a picture is drawn among the pictures.
// Empty when the list holds none.
std::string RandomPicture(saver::SaverContext& context) {
    saver::SettingsState& settings = context.settings;
    const std::int16_t order = settings.ImgOrder;
    settings.ImgOrder = saver::kRandomOrder;
    std::string name;
    saver::NextImage(context, name);
    settings.ImgOrder = order;
    if (!saver::IsVideoName(name)) return name;

    saver::ImageListState& images = context.images;
    std::vector<std::int16_t> pictures;
    for (std::int16_t i = 0; i < images.ImageCount; ++i)
        if (!saver::IsVideoName(images.Names[i])) pictures.push_back(i);
    if (pictures.empty()) return {};
    images.Position = pictures[static_cast<std::size_t>(
        saver::RandomBetween(context.random, 0, static_cast<std::int16_t>(pictures.size() - 1)))];
    return images.Names[images.Position];
}

QSize ScreenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

}  // namespace

void MakeDailyWallpaper(saver::SaverContext& context) {
    saver::SettingsState& settings = context.settings;
    const std::string today = platform::DateText(platform::CurrentClock().Now());
    if (settings.WPCreateType != 1 || settings.WPCreateDate == today) return;

    const std::string name = RandomPicture(context);
    if (context.QuitFlag == -1) return;  // nothing to show: the show ends
    // Without a picture that can be made the wallpaper, today's is skipped and the show goes on.
    const std::string path = settings.ImageDir + name;
    const std::string file = saver::WallpaperFileName(settings);
    const QSize screen = ScreenPixels();
    if (name.empty()) {
        platform::ReportErrorLine("no picture for today's wallpaper in " + settings.ImageDir);
    } else if (!saver::MakeWallpaperBitmap(path, platform::PixelsToTwips(screen.width()),
                                           platform::PixelsToTwips(screen.height()), settings.WPEnlargeFlag == 1, file)) {
        platform::ReportErrorLine("cannot make today's wallpaper of " + path);
    } else {
        std::string style = context.desktop.TileWallpaperValue == 1 ? "Tile" : "Center";
        saver::SetWallpaper(file, style, 0);
    }
    settings.WPCreateDate = today;
    saver::WriteWPCreateDate(settings);
}

}  // namespace show
