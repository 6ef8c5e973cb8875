#include "saver/show/daily_wallpaper.h"

#include "platform/forms/message_box.h"
#include "platform/forms/twips.h"
#include "platform/runtime/clock.h"
#include "saverlib/image_list.h"
#include "saverlib/main_settings.h"
#include "saverlib/wallpaper.h"
#include "saverlib/wallpaper_bitmap.h"

#include <QGuiApplication>
#include <QScreen>

namespace show {

namespace {


// The pick is random whatever order the show follows; it moves the list's position all the same.
std::string RandomImage(saver::SaverContext& context) {
    saver::SettingsState& settings = context.settings;
    const std::int16_t order = settings.ImgOrder;
    settings.ImgOrder = saver::kRandomOrder;
    std::string name;
    saver::NextImage(context, name);
    settings.ImgOrder = order;
    return name;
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

    const std::string path = settings.ImageDir + RandomImage(context);
    const std::string file = saver::WallpaperFileName(settings);
    const QSize screen = ScreenPixels();
    if (!saver::MakeWallpaperBitmap(path, platform::PixelsToTwips(screen.width()), platform::PixelsToTwips(screen.height()),
                                    settings.WPEnlargeFlag == 1, file)) {
        if (context.QuitFlag != -1) platform::ShowMessage("Can not display " + path);
        context.QuitFlag = -1;
        return;
    }
    std::string style = context.desktop.TileWallpaperValue == 1 ? "Tile" : "Center";
    saver::SetWallpaper(file, style, 0);
    settings.WPCreateDate = today;
    saver::WriteWPCreateDate(settings);
}

}  // namespace show
