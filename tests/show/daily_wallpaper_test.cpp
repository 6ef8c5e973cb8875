// The once-a-day wallpaper: made on the first call of a day it is asked for, never twice a day,
// from a picture of the folder, and skipped for the day when none can be made.
#include "saver/show/daily_wallpaper.h"

#include "platform/files/registry_store.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "saverlib/wallpaper_bitmap.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/no_desktop.h"
#include "tests/support/picture_fixtures.h"

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace std::chrono_literals;
using show::MakeDailyWallpaper;
using testsupport::FilledPicture;

// The clock starts at 9:00. kToday is the form in which WPCreateDate is kept in memory and in the
// file, month first.
constexpr platform::LocalTime kMorning{2026, 3, 14, 9, 0, 0, 0};
constexpr const char* kToday = "03-14-2026";

// The wallpaper routine on its own, and the show that calls it.
class DailyWallpaper : public ::testing::Test, protected testsupport::ShowRun {
protected:
    // WPCreateType 1 asks for the daily wallpaper. NothingWhenNotAskedForOrAlreadyMadeToday shows
    // that 0 and 2 make nothing.
    DailyWallpaper() : ShowRun(kMorning) { context.settings.WPCreateType = 1; }

    std::string WritePicture(const std::string& name, const QImage& image) const {
        std::filesystem::create_directories(temp.File("pics"));
        return testsupport::SavePicture(temp, "pics/" + name, image, "BMP");
    }
    std::string Bitmap() const { return saver::WallpaperFileName(context.settings); }
    // A null image means there is no bitmap, or none that loads as BMP, so nullopt stands for
    // "nothing made".
    std::optional<QImage> Wallpaper() const {
        const QImage image(QString::fromStdString(Bitmap()), "BMP");
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }
    // Reads WPCreateDate from the main section of the file on disk, not from the in-memory
    // settings, so it shows the date was saved.
    std::string StoredDate() const {
        return saver::ReadKeyText(saver::SettingsFileName(context.settings, context.settings.WindowsDir), saver::kMainSection,
                                  "WPCreateDate");
    }
    // Returns nullopt when the desktop key or the named value is missing.
    static std::optional<std::string> Desktop(const char* name) {
        const auto key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        return key ? key->QueryText(name) : std::nullopt;
    }
    // Sizes are fitted to the primary screen, so the expected sizes are computed from it rather
    // than fixed.
    static QSize ScreenPixels() { return QGuiApplication::primaryScreen()->geometry().size(); }

    testsupport::NoDesktop noDesktop;
    saver::SaverContext& context = engine.saver;
};

// Advancing 14h59 brings the clock to 23:59 on the same date, so with the bitmap deleted nothing
// is made again. One more minute crosses midnight and the stored date moves on. No message box
// appears at any point.
TEST_F(DailyWallpaper, MadeOnTheFirstCallOfADayAndNotAgainThatDay) {
    WritePicture("only.bmp", FilledPicture(40, 30, testsupport::kRed));
    MakeDailyWallpaper(context);
    ASSERT_TRUE(Wallpaper());
    EXPECT_EQ(Wallpaper()->pixel(20, 15), testsupport::kRed);
    EXPECT_EQ(Desktop("Wallpaper"), Bitmap());
    EXPECT_EQ(context.settings.WPCreateDate, kToday);
    EXPECT_EQ(StoredDate(), kToday);

    std::filesystem::remove(Bitmap());
    clock.Advance(14h + 59min);  // 23:59 the same day
    MakeDailyWallpaper(context);
    EXPECT_FALSE(Wallpaper()) << "once a day";

    clock.Advance(1min);
    MakeDailyWallpaper(context);
    EXPECT_TRUE(Wallpaper()) << "the next day";
    EXPECT_EQ(StoredDate(), "03-15-2026");
    EXPECT_TRUE(boxes.Texts().empty());
}

// Types 0 and 2, and a stored date equal to today, each end the call before a picture is picked
// (Built stays 0) and before any date is stored.
TEST_F(DailyWallpaper, NothingWhenNotAskedForOrAlreadyMadeToday) {
    WritePicture("only.bmp", FilledPicture(40, 30, testsupport::kRed));
    const std::pair<std::int16_t, const char*> cases[] = {{0, ""}, {2, ""}, {1, kToday}};
    for (const auto& [type, date] : cases) {
        context.settings.WPCreateType = type;
        context.settings.WPCreateDate = date;
        MakeDailyWallpaper(context);
        EXPECT_FALSE(Wallpaper()) << type << " " << date;
        EXPECT_EQ(context.images.Built, 0) << "no picture was picked";
        EXPECT_EQ(StoredDate(), "");
    }
}

// TileWallpaper copies TileWallpaperValue as "1" or "0", while WallpaperStyle is "0" either way.
// The date is cleared each round so the second call is not skipped.
TEST_F(DailyWallpaper, LaidOutAsTheDesktopIsTiledOrCentred) {
    WritePicture("only.bmp", FilledPicture(40, 30, testsupport::kRed));
    for (const std::int16_t tiled : {1, 0}) {
        context.settings.WPCreateDate.clear();
        context.desktop.TileWallpaperValue = tiled;
        MakeDailyWallpaper(context);
        EXPECT_EQ(Desktop("TileWallpaper"), tiled == 1 ? "1" : "0");
        EXPECT_EQ(Desktop("WallpaperStyle"), "0");
    }
}

TEST_F(DailyWallpaper, FittedToTheScreenAndEnlargedOnlyWhenAsked) {
    const QSize screen = ScreenPixels();
    const int sw = screen.width();
    const int sh = screen.height();
    struct Case {
        QSize picture;
        std::int16_t enlarge;
        QSize saved;
    };
    // A picture twice the screen's width and of screen height keeps its shape and fits at sw x
    // sh/2. A sw/4 x sh/8 picture stays as it is unless WPEnlargeFlag is 1. With the flag, it is
    // scaled by 4 to the same sw x sh/2.
    const Case cases[] = {
        {{2 * sw, sh}, 0, {sw, sh / 2}},
        {{sw / 4, sh / 8}, 0, {sw / 4, sh / 8}},
        {{sw / 4, sh / 8}, 1, {sw, sh / 2}},
    };
    for (const Case& c : cases) {
        // The folder, the image list and the date are reset each round, so every case picks afresh
        // and is not skipped as already made.
        std::filesystem::remove_all(temp.File("pics"));
        WritePicture("p.bmp", testsupport::HalvesPicture(c.picture.width(), c.picture.height()));
        context.images = {};
        context.settings.WPCreateDate.clear();
        context.settings.WPEnlargeFlag = c.enlarge;
        MakeDailyWallpaper(context);
        ASSERT_TRUE(Wallpaper());
        EXPECT_EQ(Wallpaper()->size(), c.saved) << c.picture.width() << " x " << c.picture.height() << " " << c.enlarge;
    }
}

// The pick is random, so any of the three colours is accepted. ImgOrder still reads 1 afterwards.
TEST_F(DailyWallpaper, TheRandomPickLeavesTheShowOrderAsItWas) {
    const QRgb colors[] = {testsupport::kRed, testsupport::kGreen, testsupport::kBlue};
    for (int i = 0; i < 3; ++i) WritePicture(std::string(1, char('a' + i)) + ".bmp", FilledPicture(40, 30, colors[i]));
    MakeDailyWallpaper(context);
    EXPECT_EQ(context.settings.ImgOrder, 1);
    ASSERT_TRUE(Wallpaper());
    const QRgb made = Wallpaper()->pixel(0, 0);
    EXPECT_TRUE(made == colors[0] || made == colors[1] || made == colors[2]);
}

TEST_F(DailyWallpaper, OnlyPicturesAreDrawnNeverClips) {
    // The .avi and .mpg clips sit beside one picture. Over six days the wallpaper is always the
    // red bitmap, and the list's Position is left on b.bmp.
    temp.Write("pics/a.avi", "RIFF");
    WritePicture("b.bmp", FilledPicture(40, 30, testsupport::kRed));
    temp.Write("pics/c.mpg", "");
    // Random order never draws the same file twice in a row, so the days draw the clips too.
    for (int day = 0; day < 6; ++day) {
        std::filesystem::remove(Bitmap());
        MakeDailyWallpaper(context);
        ASSERT_TRUE(Wallpaper()) << "day " << day;
        EXPECT_EQ(Wallpaper()->pixel(20, 15), testsupport::kRed);
        EXPECT_EQ(context.images.Names[context.images.Position], "b.bmp") << "the pick moved the list to the picture";
        // A full day clears the same-day check, so each round makes the wallpaper again.
        clock.Advance(24h);
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(context.QuitFlag, 0);
}

// There are three failures: only a clip, a .bmp holding "RIFF" that is no picture, and a folder
// where the bitmap goes. Each one stores today's date, so there is no retry until tomorrow. Each
// shows no message, leaves QuitFlag 0, and does not point the desktop at the bitmap.
TEST_F(DailyWallpaper, WithoutAPictureThatCanBeMadeTheWallpaperTodaysIsSkippedAndTheShowGoesOn) {
    struct Case {
        const char* why;
        const char* file;
        bool bitmapBlocked;  // a folder stands where the bitmap goes
    };
    const Case cases[] = {{"only a video clip", "clip.avi", false},
                          {"not a picture", "p.bmp", false},
                          {"the bitmap cannot be written", "p.bmp", true}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(temp.File("pics"));
        std::filesystem::remove_all(Bitmap());
        if (c.bitmapBlocked) {
            WritePicture(c.file, FilledPicture(40, 30, testsupport::kRed));
            // A folder on the bitmap's path makes the write fail while the picture itself is
            // valid.
            std::filesystem::create_directories(Bitmap());
        } else {
            temp.Write(std::string("pics/") + c.file, "RIFF");
        }
        context.images = {};
        context.settings.WPCreateDate.clear();

        MakeDailyWallpaper(context);
        EXPECT_TRUE(boxes.Texts().empty()) << c.why;
        EXPECT_EQ(context.QuitFlag, 0) << c.why;
        EXPECT_EQ(StoredDate(), kToday) << c.why << ": not tried again today";
        EXPECT_NE(Desktop("Wallpaper"), Bitmap()) << c.why;
    }
}

// An empty folder is handled differently: a message names ImageDir, QuitFlag becomes -1 and no
// date is stored.
TEST_F(DailyWallpaper, AFolderWithNothingToShowStoresNoDate) {
    MakeDailyWallpaper(context);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No image files available in " + context.settings.ImageDir});
    EXPECT_EQ(context.QuitFlag, -1);
    EXPECT_EQ(StoredDate(), "");
}

// Through the show: at set-up, and at the first display step after midnight.
TEST_F(DailyWallpaper, ASetUpThatCannotMakeTheWallpaperGoesOnWithTheShow) {
    // The folder in the bitmap's place makes the wallpaper fail during set-up. Three seconds on,
    // the form is loaded, no message has appeared and today's date is stored.
    WritePicture("p.bmp", FilledPicture(40, 30, testsupport::kRed));
    std::filesystem::create_directories(Bitmap());
    Start();
    engine.scheduler.RunFor(3s);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(form->IsLoaded());
    EXPECT_EQ(StoredDate(), kToday);
}

// Today is already stored and the clock is at 23:59:59, so Start makes nothing. Two seconds of
// scheduling cross midnight, and a display step then makes the next day's wallpaper while the form
// stays loaded.
TEST_F(DailyWallpaper, AShowThatCrossesMidnightMakesTheNextDaysWallpaper) {
    WritePicture("only.bmp", FilledPicture(40, 30, testsupport::kRed));
    context.settings.WPCreateDate = kToday;
    clock.Advance(14h + 59min + 59s);  // 23:59:59
    Start();
    EXPECT_FALSE(Wallpaper()) << "made today already";
    engine.scheduler.RunFor(2s);
    EXPECT_TRUE(Wallpaper());
    EXPECT_EQ(engine.saver.settings.WPCreateDate, "03-15-2026");
    EXPECT_TRUE(form->IsLoaded());
}

}  // namespace
