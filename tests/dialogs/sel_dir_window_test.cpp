/*
 * Drives the wallpaper-creation dialog against pictures written into a temporary image folder. It
 * checks the file list, the scaled and centred preview, the bitmap written by Create, and the
 * desktop values kept in the registry store file under the temporary Windows folder. Pick selects
 * a list entry through the chooser fixture, and Stored reads the desktop key back from the store
 * each time rather than trusting the dialog. Expected wallpaper sizes come from the primary
 * screen's pixel size, so the cases hold on any screen. Message boxes are recorded, and most tests
 * end by comparing their exact texts or checking that there were none.
 */
#include "saver/dialogs/sel_dir_window.h"

#include "platform/files/registry_store.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_label.h"
#include "saverlib/forms/preview_pane.h"
#include "saverlib/wallpaper_bitmap.h"
#include "tests/dialogs/chooser_fixture.h"
#include "tests/support/no_desktop.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/screenshot.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using dialogs::SelDir;
using testsupport::HalvesPicture;
using testsupport::kBlue;
using testsupport::kRed;

// A saver whose image folder holds the pictures a test writes; messages are recorded.
class SelDirWindow : public testsupport::ChooserFixture {
protected:
    SelDir& Open() {
        SelDir* window = state.selDir.Show(context);
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Pictures go under pics/ in BMP format whatever the name's extension. The returned path is
    // what the dialog's messages name.
    std::string WritePicture(const std::string& name, const QImage& image) const {
        return testsupport::SavePicture(temp, "pics/" + name, image, "BMP");
    }
    static void Pick(SelDir& window, const QString& name) { PickFile(*window.File2, name); }
    // When the desktop key cannot be opened, this returns nullopt, so any comparison with a text
    // fails.
    static std::optional<std::string> Stored(const char* name) {
        const auto key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        return key ? key->QueryText(name) : std::nullopt;
    }
    std::string Bitmap() const { return saver::WallpaperFileName(saver.settings); }
    static QSize ScreenPixels() { return QGuiApplication::primaryScreen()->geometry().size(); }

    testsupport::NoDesktop noDesktop;
};

// The caption is shown whole at 22 characters and becomes "/.../" plus the last folder at 23.
// "/tmp/sdXXXXXX" is 13 characters; with "/" and 8 letters that makes 22, and with 9 letters it
// makes 23.
TEST_F(SelDirWindow, FolderCaptionIsShortenedFrom23Characters) {
    // mkdtemp under /tmp gives 13 characters; the picture folder inside makes 22 or 23.
    std::string base = "/tmp/sdXXXXXX";
    // mkdtemp replaces the Xs in place, so the length stays 13. This is why the base path is fixed
    // instead of using the fixture's temporary folder.
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    for (const std::string name : {"abcdefgh", "abcdefghi"}) {
        const std::string folder = base + "/" + name;
        std::filesystem::create_directories(folder);
        saver.settings.ImageDir = folder + "/";
        SelDir& window = Open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const std::string expected = folder.size() == 22 ? folder : "/.../" + name;
        EXPECT_EQ(window.SelDirName->Caption().toStdString(), expected) << folder.size();
        state.selDir.Unload();
        DeleteUnloaded();
    }
    std::filesystem::remove_all(base);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SelDirWindow, PreviewFitsTheAreaIsCentredAndEnablesCreate) {
    struct Case {
        const char* name;
        QSize picture;
        QSize preview;  // pixels: the area is 185 x 145
    };
    // The area is 185 x 145 pixels. 370 x 100 halves to 185 x 50 to fit the width, 100 x 290
    // halves to 50 x 145 to fit the height, and 40 x 30 already fits, so it is not enlarged.
    const Case cases[] = {{"wide.bmp", {370, 100}, {185, 50}},
                          {"tall.bmp", {100, 290}, {50, 145}},
                          {"small.bmp", {40, 30}, {40, 30}}};
    for (const Case& c : cases) WritePicture(c.name, HalvesPicture(c.picture.width(), c.picture.height()));
    // UPPER.BMP must be listed and notes.txt must not, which makes four entries: the extension
    // match ignores case and skips files that are not pictures.
    WritePicture("UPPER.BMP", HalvesPicture(2, 2));
    temp.Write("pics/notes.txt", "no picture");
    SelDir& window = Open();
    EXPECT_EQ(window.windowTitle(), "Create Wallpaper");
    EXPECT_EQ(window.File2->count(), 4) << "pictures only";
    EXPECT_FALSE(window.Command3->isEnabled());
    EXPECT_TRUE(window.Picture1->isHidden());

    for (const Case& c : cases) {
        Pick(window, c.name);
        const QLabel& shown = *window.Picture1;
        EXPECT_TRUE(shown.isVisible()) << c.name;
        EXPECT_EQ(shown.size(), c.preview) << c.name;
        // The area's position and size are kept in units of 15 per pixel, so 2775 x 2175 divided
        // by 15 is the 185 x 145 area.
        const int areaLeft = window.Frame2->Preview().PictTempLeft / 15;
        const int areaTop = window.Frame2->Preview().PictTempTop / 15;
        // The expression is zero when the left and right margins are equal. The tolerance of 1
        // covers odd leftovers: a preview 50 high in 145 leaves 95, split as 47 and 48.
        EXPECT_LE(std::abs(2 * (shown.x() - areaLeft) + shown.width() - 185), 1) << c.name;
        EXPECT_LE(std::abs(2 * (shown.y() - areaTop) + shown.height() - 145), 1) << c.name;
        const QImage drawn = shown.pixmap().toImage();
        // The picture is red on its left half and blue on its right, so the edge pixels show the
        // preview is not mirrored.
        EXPECT_EQ(drawn.pixel(0, drawn.height() / 2), kRed) << c.name;
        EXPECT_EQ(drawn.pixel(drawn.width() - 1, drawn.height() / 2), kBlue) << c.name;
        EXPECT_TRUE(window.Command3->isEnabled());
    }
    EXPECT_EQ(window.Frame2->Preview().PreviewAreaWidth, 2775);
    EXPECT_EQ(window.Frame2->Preview().PreviewAreaHeight, 2175);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SelDirWindow, PictureThatCannotBeShownSaysSoAndCreateKeepsItsState) {
    temp.Write("pics/broken.jpg", "not a picture");
    WritePicture("good.bmp", HalvesPicture(20, 20));
    const std::string broken = saver.settings.ImageDir + "broken.jpg";
    SelDir& window = Open();

    // A broken pick keeps Create disabled only if nothing was shown before. Once a good picture
    // has enabled it, a later broken pick hides the preview but leaves Create enabled, and the
    // click then reports on the broken selection.
    Pick(window, "broken.jpg");
    EXPECT_FALSE(window.Command3->isEnabled());
    Pick(window, "good.bmp");
    EXPECT_TRUE(window.Command3->isEnabled());
    Pick(window, "broken.jpg");
    EXPECT_TRUE(window.Command3->isEnabled());
    EXPECT_TRUE(window.Picture1->isHidden()) << "the earlier preview is gone";
    QTest::mouseClick(window.Command3, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Can not display " + broken, "Can not display " + broken,
                                                          "Can not create wallpaper from " + broken}))
        << "the selection at the click counts";
}

TEST_F(SelDirWindow, CreateWallpaperFitsThePictureToTheScreenAndSetsIt) {
    const QSize screen = ScreenPixels();
    const int sw = screen.width();
    const int sh = screen.height();
    struct Case {
        const char* name;
        QSize picture;
        bool enlarge;
        bool tiled;
        QSize saved;
    };
    // Each picture is fitted to the screen while keeping its shape. 2sw x sh becomes sw x sh/2,
    // and sw/2 x 2sh becomes sw/4 x sh. Without enlarging, sw/4 x sh/8 is kept as it is; with
    // enlarging it grows fourfold to sw x sh/2. The tile option changes only TileWallpaper, and
    // WallpaperStyle is always "0".
    const Case cases[] = {
        {"wider.bmp", {2 * sw, sh}, false, false, {sw, sh / 2}},
        {"taller.bmp", {sw / 2, 2 * sh}, true, true, {sw / 4, sh}},
        {"small.bmp", {sw / 4, sh / 8}, false, false, {sw / 4, sh / 8}},
        {"enlarged.bmp", {sw / 4, sh / 8}, true, false, {sw, sh / 2}},
        {"screenwide.bmp", {sw, sh / 2}, true, true, {sw, sh / 2}},
    };
    for (const Case& c : cases) WritePicture(c.name, HalvesPicture(c.picture.width(), c.picture.height()));
    SelDir& window = Open();
    for (const Case& c : cases) {
        Pick(window, c.name);
        window.WPEnlarge->SetValue(c.enlarge ? 1 : 0);
        window.TiledCheck->SetValue(c.tiled ? 1 : 0);
        QTest::mouseClick(window.Command3, Qt::LeftButton);

        const QImage saved(QString::fromStdString(Bitmap()), "BMP");
        EXPECT_EQ(saved.size(), c.saved) << c.name;
        // Sampling at a quarter and three quarters of the width lands in the middle of each half,
        // away from the scaled boundary.
        EXPECT_EQ(saved.pixel(saved.width() / 4, saved.height() / 2), kRed) << c.name;
        EXPECT_EQ(saved.pixel(saved.width() * 3 / 4, saved.height() / 2), kBlue) << c.name;
        EXPECT_EQ(Stored("Wallpaper"), Bitmap()) << c.name;
        EXPECT_EQ(Stored("TileWallpaper"), c.tiled ? "1" : "0") << c.name;
        EXPECT_EQ(Stored("WallpaperStyle"), "0") << c.name;
    }
    std::vector<std::string> files;
    // After five creations, the Windows folder must hold only the bitmap and the store file.
    for (const auto& entry : std::filesystem::directory_iterator(temp.WindowsFolder())) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"dravo_w.bmp", "registry.ini"})) << "no temporary file is left";
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SelDirWindow, WallpaperThatCannotBeMadeSaysSoAndChangesNothing) {
    const std::string picture = WritePicture("p.bmp", HalvesPicture(20, 20));
    for (const bool pictureBroken : {true, false}) {
        SelDir& window = Open();
        Pick(window, "p.bmp");
        // Two ways to fail: the picture is overwritten after it was picked, or a folder sits where
        // the bitmap is written. Either way, a message names the picture, Wallpaper stays empty
        // and no bitmap file appears.
        if (pictureBroken)
            temp.Write("pics/p.bmp", "no longer a picture");
        else
            std::filesystem::create_directories(Bitmap());  // a folder where the bitmap goes
        QTest::mouseClick(window.Command3, Qt::LeftButton);
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().back(), "Can not create wallpaper from " + picture);
        EXPECT_EQ(Stored("Wallpaper"), "") << pictureBroken;
        EXPECT_EQ(std::filesystem::is_regular_file(Bitmap()), false) << pictureBroken;
        state.selDir.Unload();
        DeleteUnloaded();
        // The picture is restored so that the next round's failure comes only from the folder at
        // the bitmap path.
        WritePicture("p.bmp", HalvesPicture(20, 20));
    }
    EXPECT_EQ(messages.Texts().size(), 2u);
}

TEST_F(SelDirWindow, CancelAfterCreateKeepsTheWallpaperAndClearLeavesTheBitmap) {
    WritePicture("p.bmp", HalvesPicture(20, 20));
    SelDir& window = Open();
    window.TiledCheck->SetValue(1);
    Pick(window, "p.bmp");
    QTest::mouseClick(window.Command3, Qt::LeftButton);
    // The QPointer shows that Cancel unloads the window and DeleteUnloaded deletes it. The applied
    // wallpaper survives, and no key containing WP reaches the settings file.
    QPointer<SelDir> closing(&window);
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    DeleteUnloaded();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(Stored("Wallpaper"), Bitmap());
    EXPECT_EQ(Settings().find("WP"), std::string::npos) << Settings();

    SelDir& again = Open();
    // The tile box of a new window is read from the store written by the earlier Create. Clear
    // then empties only Wallpaper, keeping the tile value and the bitmap file.
    EXPECT_EQ(again.TiledCheck->Value(), 1) << "read from the store";
    QTest::mouseClick(again.ClearWP, Qt::LeftButton);
    EXPECT_EQ(Stored("Wallpaper"), "");
    EXPECT_EQ(Stored("TileWallpaper"), "1");
    EXPECT_TRUE(std::filesystem::is_regular_file(Bitmap()));
    EXPECT_EQ(Settings().find("WP"), std::string::npos) << Settings();
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SelDirWindow, OkWritesTheOptionsAndTheStyleWithoutApplyingIt) {
    // The store starts with tiling on, style 2 and an old wallpaper, and the settings file asks
    // for enlarging. With WPCreateType 0 the daily box loads unchecked.
    temp.Write("windows/registry.ini", "[Control Panel\\Desktop]\nTileWallpaper=1\nWallpaperStyle=2\nWallpaper=/old.bmp\n");
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nWPEnlargeFlag=1\n");
    saver.settings.WPCreateType = 0;
    SelDir& window = Open();
    EXPECT_EQ(window.TiledCheck->Value(), 1);
    EXPECT_EQ(window.DailyWPCheck->Value(), 0);
    EXPECT_EQ(window.WPEnlarge->Value(), 1);

    window.TiledCheck->SetValue(0);
    window.DailyWPCheck->SetValue(1);
    window.WPEnlarge->SetValue(0);
    // Return triggers OK. The settings section is rewritten with exactly these two keys in the "=
    // value" form, and the style is reset to "0" without touching the Wallpaper entry.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(state.selDir.Get(), nullptr);
    EXPECT_EQ(Settings(), "[GLOWMAR]\nWPEnlargeFlag= 0\nWPCreateType= 1\n");
    EXPECT_EQ(saver.settings.WPCreateType, 1);
    EXPECT_EQ(saver.settings.WPEnlargeFlag, 0);
    EXPECT_EQ(saver.desktop.TileWallpaperValue, 0);
    EXPECT_EQ(Stored("TileWallpaper"), "0");
    EXPECT_EQ(Stored("WallpaperStyle"), "0");
    EXPECT_EQ(Stored("Wallpaper"), "/old.bmp") << "the style shows when a wallpaper is next applied";
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SelDirWindow, OkWithAStoreThatTakesNoStyleSaysSoAndGoesOn) {
    // A store file that cannot be read yields both messages, compared exactly. The settings are
    // still written afterwards and the window still closes.
    temp.Write("windows/registry.ini", "not a store");
    SelDir& window = Open();
    window.DailyWPCheck->SetValue(1);
    QTest::mouseClick(window.Command1, Qt::LeftButton);
    EXPECT_EQ(state.selDir.Get(), nullptr);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Faile to Open Registry: HKEY_CURRENT_USER\\Control Panel\\Desktop",
                                                          "SelDir Command1 Error"}));
    EXPECT_EQ(Settings(), "[GLOWMAR]\nWPCreateType= 1\nWPEnlargeFlag= 0\n");
}

TEST_F(SelDirWindow, ImageFolderThatCannotBeListedLeavesTheImageFolderAsSet) {
    // A missing image folder falls back to the Windows folder for the listing, with one message.
    // The win.bmp written through ../windows is its single entry, and settings.ImageDir keeps the
    // missing path.
    const std::string missing = temp.File("gone") + "/";
    saver.settings.ImageDir = missing;
    WritePicture("../windows/win.bmp", HalvesPicture(4, 4));
    SelDir& window = Open();
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{missing + " can not be accessed; using " + saver.settings.WindowsDir});
    EXPECT_EQ(window.File2->Path(), temp.WindowsFolder());
    EXPECT_EQ(window.File2->count(), 1);
    EXPECT_EQ(saver.settings.ImageDir, missing);
}

TEST_F(SelDirWindow, Screenshot) {
    for (const char* name : {"autumn.jpg", "beach.bmp", "city.gif", "dunes.bmp"})
        WritePicture(name, HalvesPicture(320, 200));
    SelDir& window = Open();
    window.DailyWPCheck->SetValue(1);
    Pick(window, "beach.bmp");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(test_support::SaveScreenshot(window, "sel_dir"));
}

}  // namespace
