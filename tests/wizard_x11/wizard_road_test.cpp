// The real pelmora on an X server, walked with keys and clicks: the whole road from the welcome
// page to the destination page, what it leaves in the wizard's files, and Cancel from every page.
#include "platform/runtime/process.h"
#include "saverlib/records_state.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/wizard_x11/x11_driver.h"
#include "wizard/core/project_record_file.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Window titles.
const std::string kWelcome = "Quintaro Wizard";
const std::string kAbout = "About Quintaro Wizard";
const std::string kImageFolder = "Select Image Directory";
const std::string kInternetUpdate = "Updating screen saver files from Internet";
const std::string kDefaultSettings = "Default Screen Saver Settings";
const std::string kTexts = "Customize Screen Saver \"About\" Window and Settings window";
const std::string kWebLinks = "Setup links to websites";
const std::string kInstallFolder = "Customize Screen Saver Installation";
const std::string kDestination = "Select Destination";
const std::string kMessage = "pelmora";

// A button's centre, in twips inside its page.
struct Place {
    int left;
    int top;
};
struct PageButtons {
    const std::string& title;
    Place back;
    Place next;
    Place cancel;
};
Place Centre(int left, int top) { return {left + 607, top + 187}; }

// The pages of the road in order, with their buttons; the welcome page has About in Back's place.
const PageButtons kRoad[] = {
    {kWelcome, Centre(2640, 4200), Centre(5400, 4200), Centre(6720, 4200)},
    {kImageFolder, Centre(3960, 4440), Centre(5280, 4440), Centre(6720, 4440)},
    {kInternetUpdate, Centre(3960, 4440), Centre(5280, 4440), Centre(6720, 4440)},
    {kDefaultSettings, Centre(3960, 4320), Centre(5280, 4320), Centre(6720, 4320)},
    {kTexts, Centre(4440, 6000), Centre(5760, 6000), Centre(7200, 6000)},
    {kWebLinks, Centre(3960, 4860), Centre(5280, 4860), Centre(6720, 4860)},
    {kInstallFolder, Centre(3960, 2700), Centre(5280, 2700), Centre(6720, 2700)},
    {kDestination, Centre(3600, 4380), Centre(5040, 4380), Centre(6480, 4380)},
};
constexpr std::size_t kTextsPage = 4;
constexpr std::size_t kDestinationPage = 7;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An expected file of tests/wizard_x11/expected with its folders filled in.
std::string Expected(const std::string& name, const std::string& base, const std::string& windows) {
    std::string text = ReadText(std::string(WIZARD_EXPECTED_DIR) + "/" + name);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@BASE@", base}, {"@WINDOWS@", windows}})
        for (std::size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), value);
    return text;
}

class WizardRoad : public ::testing::Test {
protected:
    WizardRoad() {
        setenv("HOME", temp.File("home").c_str(), 1);
        std::filesystem::create_directories(temp.File("home"));
        std::filesystem::create_directories(temp.WindowsFolder());
        unsetenv("QT_QPA_PLATFORM");
        std::optional<platform::ChildProcess> install =
            platform::StartProcess({PELMORA_BINARY, "--install-home", temp.File("base")});
        EXPECT_TRUE(install && install->Wait() == 0) << "pelmora --install-home";
        installedSettings_ = ReadText(temp.File("windows/pelmora.ini"));
    }
    ~WizardRoad() override {
        if (wizard_ && wizard_->Running()) wizard_->Terminate();
    }

    void Start() {
        std::optional<platform::ChildProcess> process = platform::StartProcess({PELMORA_BINARY});
        ASSERT_TRUE(process);
        wizard_.emplace(std::move(*process));
        ASSERT_TRUE(x.WaitForWindow(kWelcome));
    }

    // From the welcome page to page index, each Next pressed.
    void WalkTo(std::size_t index) { WalkFrom(0, index); }
    void WalkFrom(std::size_t from, std::size_t index, bool shots = false) {
        for (std::size_t i = from; i < index; ++i) {
            ASSERT_TRUE(x.WaitForWindow(kRoad[i].title)) << kRoad[i].title;
            if (shots) Shot("page" + std::to_string(i));
            x.Click(kRoad[i].title, kRoad[i].next.left, kRoad[i].next.top);
            ASSERT_TRUE(x.WaitForWindow(kRoad[i + 1].title)) << kRoad[i + 1].title;
        }
    }

    // After the window had time to paint.
    void Shot(const std::string& name) {
        x.Screenshot(std::string(WIZARD_SCREENSHOT_DIR) + "/wizard-" + name + ".png");
    }

    // The program ended by itself with status 0.
    void ExpectEnded() {
        int status = -1;
        ASSERT_TRUE(testsupport::WaitForEnd(*wizard_, 20s, status)) << "pelmora still runs";
        EXPECT_EQ(status, 0);
    }

    saver::ProjectRecord Record() const {
        saver::ProjectRecord record;
        wizard::LoadProjectRecord(record, temp.File("base/files/GLOWMAR.lir"));
        return record;
    }

    testsupport::TempFolder temp;
    testsupport::X11Driver x;
    std::optional<platform::ChildProcess> wizard_;
    std::string installedSettings_;  // pelmora.ini as --install-home wrote it
};

TEST_F(WizardRoad, TheWholeRoadLeavesTheChoicesInTheWizardsFiles) {
    // The image-folder page opens on the Windows folder while no folder was chosen before.
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Sea.bmp"))));
    ASSERT_TRUE(picture.copy(0, 0, 4, 4).save(QString::fromStdString(temp.File("windows/hills.BMP")), "BMP"));
    Start();
    Shot("welcome");
    x.PointInto(kWelcome);
    x.Key("a", true);  // &About
    ASSERT_TRUE(x.WaitForWindow(kAbout));
    Shot("about");
    x.PointInto(kAbout);
    x.Key("Return");
    ASSERT_TRUE(x.WaitForWindowGone(kAbout));
    x.PointInto(kWelcome);
    x.Key("Return");  // the default button, "&Next >"

    WalkFrom(1, kTextsPage, true);

    Shot("texts");
    x.Replace(kTexts, 2400, 390, "Road Saver");
    x.Replace(kTexts, 2000, 1920, "Made for the road");
    x.Replace(kTexts, 2000, 2280, "http://road.example/about");
    x.Click(kTexts, 600, 1920);   // line 1 into the Settings window
    x.Click(kTexts, 7980, 2280);  // line 2 is a link
    x.Key("n", true);             // &Next >

    ASSERT_TRUE(x.WaitForWindow(kWebLinks));
    Shot("web-links");
    x.Replace(kWebLinks, 5000, 750, "https://road.example/");
    x.Replace(kWebLinks, 2400, 2940, "Road site");  // ticks the menu item
    x.Replace(kWebLinks, 2400, 3360, "https://road.example/home");
    x.Key("n", true);  // &Next

    ASSERT_TRUE(x.WaitForWindow(kInstallFolder));
    Shot("install-folder");
    x.Click(kInstallFolder, kRoad[6].next.left, kRoad[6].next.top);

    ASSERT_TRUE(x.WaitForWindow(kDestination));
    Shot("destination");
    x.PointInto(kDestination);
    x.Key("Escape");  // Cancel: back to the welcome page
    ASSERT_TRUE(x.WaitForWindow(kWelcome));
    x.Click(kWelcome, kRoad[0].cancel.left, kRoad[0].cancel.top);
    ExpectEnded();

    const std::string base = temp.File("base");
    const std::string windows = temp.WindowsFolder();
    EXPECT_EQ(ReadText(temp.File("base/files/GLOWMAR.INI")), Expected("GLOWMAR.INI", base, windows));
    // The list's first line holds the date and time it was written.
    const std::string list = ReadText(temp.File("base/files/imglist.dat"));
    EXPECT_EQ(list.substr(list.find('\n') + 1), Expected("imglist.dat", base, windows));
    // The road's keys follow the packaging keys of the installation.
    EXPECT_EQ(ReadText(temp.File("windows/pelmora.ini")), installedSettings_ + Expected("pelmora.ini", base, windows));
    const saver::ProjectRecord record = Record();
    EXPECT_EQ(record.SaverName, "Road Saver");
    EXPECT_EQ(record.AboutLines[0], "Made for the road");
    EXPECT_EQ(record.AboutLines[1], "http://road.example/about");
    EXPECT_EQ(record.SettingsLines[0], "Made for the road");
    EXPECT_EQ(record.SettingsLines[1], "");
    EXPECT_EQ(record.LinkFlags[0], 0);
    EXPECT_EQ(record.LinkFlags[1], 1);
    EXPECT_EQ(record.LinkCount, 1);
    EXPECT_EQ(record.LinkUrls[1], "https://road.example/");
    EXPECT_EQ(record.WebSiteName, "Road site");
    EXPECT_EQ(record.WebSiteAddress, "https://road.example/home");
    EXPECT_EQ(record.StartMenuLink, 1);
    EXPECT_EQ(record.DesktopLink, 0);
    EXPECT_EQ(record.InstallDir, "~/.local/share/savers/Road Saver");
}

TEST_F(WizardRoad, CreateBuildsADirectoryPackageAndOkEndsTheWizard) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Harbour.BMP"))));
    testsupport::OpenerRecorder opener(temp);
    Start();
    WalkTo(kDestinationPage);
    x.Click(kDestination, 2640 + 120 + 1500, 2400 + 60 + 157);  // the kind list opens
    for (int i = 0; i < 3; ++i) x.Key("Down");
    x.Key("Return");  // "Directory"
    Shot("destination-directory");
    x.Click(kDestination, kRoad[kDestinationPage].next.left, kRoad[kDestinationPage].next.top);  // &Create
    ASSERT_TRUE(x.WaitForWindow("Screen Saver Creation Complete"));
    Shot("build-complete");
    const std::string package = temp.File("base/output/GLOWMAR");
    for (const char* name : {"setup.exe", "setup.lst", "GLOWMAR.INI", "glowmar.lir", "Harbour.BMP"})
        EXPECT_TRUE(std::filesystem::exists(package + "/" + name)) << name;
    x.Click("Screen Saver Creation Complete", 1777 + 607, 2460 + 187);  // OK
    ExpectEnded();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), package + "/\n");
}

TEST_F(WizardRoad, BackWalksTheRoadInReverse) {
    Start();
    WalkTo(kDestinationPage);
    for (std::size_t i = kDestinationPage; i > 1; --i) {
        x.Click(kRoad[i].title, kRoad[i].back.left, kRoad[i].back.top);
        ASSERT_TRUE(x.WaitForWindow(kRoad[i - 1].title)) << "back from " << kRoad[i].title;
        EXPECT_FALSE(x.WindowShown(kRoad[i].title));
    }
    x.Click(kImageFolder, kRoad[1].back.left, kRoad[1].back.top);
    ASSERT_TRUE(x.WaitForWindow(kWelcome));
}

TEST_F(WizardRoad, TheImagesOnlyRoadGoesFromTheImageFolderToTheDestination) {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(temp.File("windows/one.bmp"))));
    Start();
    WalkTo(1);
    x.PointInto(kImageFolder);
    x.Key("i", true);  // D&istribute Images ONLY: Alt+D is the folder list's
    ASSERT_TRUE(x.WaitForWindow("Confirmation"));
    x.PointInto("Confirmation");
    x.Key("y", true);  // &Yes
    ASSERT_TRUE(x.WaitForWindow(kDestination));
    Shot("destination-images-only");
    EXPECT_FALSE(x.WindowShown(kInternetUpdate));
    x.Click(kDestination, kRoad[kDestinationPage].back.left, kRoad[kDestinationPage].back.top);
    ASSERT_TRUE(x.WaitForWindow(kImageFolder));  // Back follows the mode
    x.Click(kImageFolder, kRoad[1].cancel.left, kRoad[1].cancel.top);
    ExpectEnded();
    EXPECT_TRUE(std::filesystem::exists(temp.File("base/files/imglist.dat")));
}

TEST_F(WizardRoad, TheProjectorRoadSkipsTheUpdateAndSettingsPages) {
    temp.Write("windows/show.exe", "#!/bin/sh\n");
    std::filesystem::permissions(temp.File("windows/show.exe"), std::filesystem::perms::owner_all);
    Start();
    WalkTo(1);
    x.PointInto(kImageFolder);
    x.Key("t", true);  // the file types
    x.Key("Down");     // the projector files
    x.Click(kImageFolder, 3120 + 300, 1200 + 120);  // the first file of the list
    Shot("image-folder-projector");
    x.Click(kImageFolder, kRoad[1].next.left, kRoad[1].next.top);
    ASSERT_TRUE(x.WaitForWindow(kTexts));
    EXPECT_FALSE(x.WindowShown(kInternetUpdate));
    Shot("texts-projector");
    x.Click(kTexts, kRoad[kTextsPage].back.left, kRoad[kTextsPage].back.top);
    ASSERT_TRUE(x.WaitForWindow(kImageFolder));  // Back in projector mode
    x.Click(kImageFolder, kRoad[1].cancel.left, kRoad[1].cancel.top);
    ExpectEnded();
    EXPECT_EQ(ReadText(temp.File("base/files/GLOWMAR.INI")).find("FlashFileName=show.exe\n") != std::string::npos, true);
}

// The image-folder page's side dialogs, in twips of their windows.
const std::string kTextDialog = "Enter the text to display on the Image";
const std::string kSoundDialog = "Select Sound Files";
const std::string kWallpaperDialog = "Wallpaper Settings";
constexpr Place kFirstFile{3120 + 300, 1200 + 120};
constexpr Place kEnterText{5782, 3727};
constexpr Place kSelectSounds{7177, 3727};
constexpr Place kWallpaperSettings{6022, 4147};
constexpr Place kHeaderLine1{4195, 510};
constexpr Place kSoundPath{1807, 3037};
constexpr Place kSoundLoop{200, 4777};
constexpr Place kSoundOk{5947, 4927};
constexpr Place kInstallWallpaper{3547, 247};
constexpr Place kDailyWallpaper{3540, 1567};
constexpr Place kWallpaperOk{4777, 3307};

class WizardSideDialogs : public WizardRoad {
protected:
    WizardSideDialogs() {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        EXPECT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Sea.bmp"))));
        EXPECT_TRUE(picture.copy(0, 0, 4, 4).save(QString::fromStdString(temp.File("windows/hills.BMP")), "BMP"));
        std::ofstream(temp.File("surf.wav"), std::ios::binary) << std::string("RIFF", 4);
    }
    // The image-folder page's first file (hills.BMP), or the one after it (Sea.bmp), selected.
    void PickFile(bool second) {
        x.Click(kImageFolder, kFirstFile.left, kFirstFile.top);
        if (second) x.Key("Down");
    }
    void OpenDialog(bool secondFile, Place button, const std::string& title) {
        PickFile(secondFile);
        x.Click(kImageFolder, button.left, button.top);
        ASSERT_TRUE(x.WaitForWindow(title)) << title;
    }
    void Close(const std::string& title) { ASSERT_TRUE(x.WaitForWindowGone(title)) << title; }
    // From the welcome page to the image-folder page.
    void StartAtTheImageFolder() {
        Start();
        x.PointInto(kWelcome);
        x.Key("Return");
        ASSERT_TRUE(x.WaitForWindow(kImageFolder));
    }
    // The destination page's summary, then Cancel twice to the end.
    void WalkToTheDestinationAndQuit(const std::string& shot) {
        WalkFrom(1, kDestinationPage);
        Shot(shot);
        x.Click(kDestination, kRoad[kDestinationPage].cancel.left, kRoad[kDestinationPage].cancel.top);
        ASSERT_TRUE(x.WaitForWindow(kWelcome));
        x.Click(kWelcome, kRoad[0].cancel.left, kRoad[0].cancel.top);
        ExpectEnded();
    }
    std::string WizardSettings() const { return ReadText(temp.File("windows/pelmora.ini")); }
};

TEST_F(WizardSideDialogs, ChoicesMadeInTheDialogsShowAgainAfterARestart) {
    StartAtTheImageFolder();
    for (const auto& [second, text] : {std::pair<bool, const char*>{false, "Hills header"}, {true, "Sea header"}}) {
        OpenDialog(second, kEnterText, kTextDialog);
        x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, text);
        x.Key("o", true);  // &OK
        Close(kTextDialog);
    }
    OpenDialog(true, kSelectSounds, kSoundDialog);
    x.Replace(kSoundDialog, kSoundPath.left, kSoundPath.top, temp.File("surf.wav"));
    x.Click(kSoundDialog, kSoundLoop.left, kSoundLoop.top);
    Shot("conf-sound");
    x.Click(kSoundDialog, kSoundOk.left, kSoundOk.top);
    Close(kSoundDialog);
    OpenDialog(true, kWallpaperSettings, kWallpaperDialog);
    x.Click(kWallpaperDialog, kInstallWallpaper.left, kInstallWallpaper.top);
    x.Click(kWallpaperDialog, kDailyWallpaper.left, kDailyWallpaper.top);
    Shot("wallpaper-dialog");
    x.Click(kWallpaperDialog, kWallpaperOk.left, kWallpaperOk.top);
    Close(kWallpaperDialog);
    WalkToTheDestinationAndQuit("destination-sounds");

    const std::string chosen = WizardSettings();
    const std::string saver = ReadText(temp.File("base/files/GLOWMAR.INI"));
    for (const std::string& line : std::vector<std::string>{"hills.BMP_HEADER_0=Hills header\n", "Sea.bmp_HEADER_0=Sea header\n",
                                    "Sea.bmp=" + temp.File("surf.wav") + "\n", "Flag1_Sea.bmp= 1\n", "WPCreateType= 1\n"})
        EXPECT_NE(chosen.find(line), std::string::npos) << line;
    for (const std::string& line : std::vector<std::string>{"Sea.bmp=" + temp.File("surf.wav") + "\n", "WPFileName=Sea.bmp\n", "WPCreateType= 1\n"})
        EXPECT_NE(saver.find(line), std::string::npos) << line;

    // Started again, each dialog shows what was stored: its OK, with nothing changed, stores it again.
    StartAtTheImageFolder();
    for (const bool second : {false, true}) {
        OpenDialog(second, kEnterText, kTextDialog);
        if (second) Shot("text-dialog-again");
        x.Key("o", true);
        Close(kTextDialog);
    }
    OpenDialog(true, kSelectSounds, kSoundDialog);
    Shot("conf-sound-again");
    x.Click(kSoundDialog, kSoundOk.left, kSoundOk.top);
    Close(kSoundDialog);
    EXPECT_EQ(WizardSettings(), chosen);
    // The wallpaper is the project's too: the dialog shows it as stored and its OK keeps it.
    OpenDialog(true, kWallpaperSettings, kWallpaperDialog);
    Shot("wallpaper-dialog-again");
    x.Click(kWallpaperDialog, kWallpaperOk.left, kWallpaperOk.top);
    Close(kWallpaperDialog);
    WalkToTheDestinationAndQuit("destination-sounds-again");
    const std::string saverAgain = ReadText(temp.File("base/files/GLOWMAR.INI"));
    EXPECT_NE(saverAgain.find("WPFileName=Sea.bmp\n"), std::string::npos);
    EXPECT_NE(saverAgain.find("WPCreateType= 1\n"), std::string::npos) << "the daily box showed as the project holds it";
}

// A picture's own texts beside the common ones: ticking and unticking the box before OK keeps what
// was typed, and Clear All while the common text shows leaves the picture's own texts stored.
TEST_F(WizardSideDialogs, APicturesOwnTextsLiveBesideTheCommonOnes) {
    constexpr Place kCommonText{3075 + 120, 5340 + 127};
    StartAtTheImageFolder();
    OpenDialog(true, kEnterText, kTextDialog);
    x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, "Sea header");
    x.Key("o", true);  // &OK
    Close(kTextDialog);

    OpenDialog(false, kEnterText, kTextDialog);
    x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, "For every picture");
    x.Click(kTextDialog, kCommonText.left, kCommonText.top);
    Shot("texts-common-ticked");
    x.Click(kTextDialog, kCommonText.left, kCommonText.top);
    Shot("texts-common-unticked");
    x.Click(kTextDialog, kCommonText.left, kCommonText.top);
    x.Key("o", true);
    Close(kTextDialog);
    const std::string common = WizardSettings();
    for (const char* line : {"Sea.bmp_HEADER_0=Sea header\n", "Common_HEADER_0=For every picture\n", "CommonTextFlag= 1\n"})
        EXPECT_NE(common.find(line), std::string::npos) << line;
    EXPECT_EQ(common.find("hills.BMP_HEADER_0"), std::string::npos) << "the typed line became the common one";

    OpenDialog(true, kEnterText, kTextDialog);
    Shot("texts-common-shown");
    x.Key("c", true);  // &Clear All
    Shot("texts-cleared-common");
    x.Key("o", true);
    Close(kTextDialog);
    const std::string cleared = WizardSettings();
    EXPECT_NE(cleared.find("Sea.bmp_HEADER_0=Sea header\n"), std::string::npos);
    EXPECT_EQ(cleared.find("Common_HEADER_0"), std::string::npos);
    EXPECT_NE(cleared.find("CommonTextFlag= 0\n"), std::string::npos);
    OpenDialog(true, kEnterText, kTextDialog);
    Shot("texts-own-after-clear");
    x.PointInto(kTextDialog);
    x.Key("Escape");
    Close(kTextDialog);
    WalkToTheDestinationAndQuit("destination-after-texts");
}

// A photographer's project over two sessions: choices made, Back across every page and on again,
// a build; then a restart, the same walk and a second build that carries the same choices.
TEST_F(WizardSideDialogs, ARestartBetweenTwoBuildsKeepsEveryChoice) {
    constexpr Place kEnlarge{240 + 120, 3480 + 127};
    const std::string complete = "Screen Saver Creation Complete";
    const std::string package = temp.File("base/output/GLOWMAR");
    testsupport::OpenerRecorder opener(temp);
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        const std::string n = std::to_string(session);
        StartAtTheImageFolder();
        if (session == 0) {
            x.Click(kImageFolder, kEnlarge.left, kEnlarge.top);
            OpenDialog(true, kEnterText, kTextDialog);
            x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, "Sea header");
            x.Key("o", true);  // &OK
            Close(kTextDialog);
        } else {
            OpenDialog(true, kEnterText, kTextDialog);
            Shot("walk-text-dialog-" + n);
            x.PointInto(kTextDialog);
            x.Key("Escape");
            Close(kTextDialog);
        }
        Shot("walk-image-folder-" + n);
        WalkFrom(1, kDestinationPage);
        for (std::size_t i = kDestinationPage; i > 1; --i) {
            Shot("walk-" + n + "-back-" + std::to_string(i));
            x.Click(kRoad[i].title, kRoad[i].back.left, kRoad[i].back.top);
            ASSERT_TRUE(x.WaitForWindow(kRoad[i - 1].title)) << "back from " << kRoad[i].title;
        }
        Shot("walk-image-folder-after-back-" + n);
        WalkFrom(1, kDestinationPage);
        x.Click(kDestination, 2640 + 120 + 1500, 2400 + 60 + 157);  // the kind list opens
        for (int i = 0; i < 3; ++i) x.Key("Down");
        x.Key("Return");  // "Directory"
        x.Click(kDestination, kRoad[kDestinationPage].next.left, kRoad[kDestinationPage].next.top);  // &Create
        if (session == 1) {
            ASSERT_TRUE(x.WaitForWindow("Confirmation")) << "the first build's package is asked about";
            x.PointInto("Confirmation");
            x.Key("y", true);  // &Yes
        }
        ASSERT_TRUE(x.WaitForWindow(complete));
        Shot("walk-build-complete-" + n);
        const std::string settings = ReadText(package + "/GLOWMAR.INI");
        for (const char* line : {"EnlargeImage= 1\n", "Sea.bmp_HEADER_0=Sea header\n"})
            EXPECT_NE(settings.find(line), std::string::npos) << line;
        x.Click(complete, 1777 + 607, 2460 + 187);  // OK
        ExpectEnded();
    }
}

// Cancel on each page: the program ends, at once or from the welcome page it returns to.
class WizardCancel : public WizardRoad, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WizardCancel, LeavesNoProcess) {
    const std::size_t page = GetParam();
    Start();
    WalkTo(page);
    x.Click(kRoad[page].title, kRoad[page].cancel.left, kRoad[page].cancel.top);
    // The texts page and the pages after it return to the welcome page.
    if (page >= kTextsPage) {
        ASSERT_TRUE(x.WaitForWindow(kWelcome));
        x.Click(kWelcome, kRoad[0].cancel.left, kRoad[0].cancel.top);
    }
    ExpectEnded();
}

INSTANTIATE_TEST_SUITE_P(EveryPage, WizardCancel, ::testing::Range<std::size_t>(0, std::size(kRoad)),
                         [](const auto& info) { return "Page" + std::to_string(info.param); });

TEST_F(WizardRoad, AStartWithoutTheHomeSaysSoAndEndsWithAFault) {
    std::filesystem::remove(temp.File("windows/pelmora.ini"));
    std::optional<platform::ChildProcess> process = platform::StartProcess({PELMORA_BINARY});
    ASSERT_TRUE(process);
    wizard_.emplace(std::move(*process));
    ASSERT_TRUE(x.WaitForWindow(kMessage));
    Shot("start-fault");
    x.PointInto(kMessage);
    x.Key("Return");
    int status = 0;
    ASSERT_TRUE(testsupport::WaitForEnd(*wizard_, 20s, status));
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(x.WindowShown(kWelcome));
}

}  // namespace
