// The image-folder page's side dialogs driven on an X server: their choices kept across restarts.
#include "tests/wizard_x11/wizard_road_fixture.h"

namespace {

using namespace testsupport::wizard_road;

// The image-folder page's side dialogs, in twips of their windows.
const std::string kTextDialog = "Enter the text to display on the Image";
// The driver compares titles whole against the names of top-level windows, so each title must
// equal the dialog's caption exactly.
const std::string kSoundDialog = "Select Sound Files";
const std::string kWallpaperDialog = "Wallpaper Settings";
// Each Place is a left and top pair in twips inside its window. Click divides both by fifteen, so
// kFirstFile, at 3420 by 1320 twips, lands 228 by 88 pixels into the image-folder page.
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

// Before each test it puts two pictures in the windows folder and a sound file beside them. Its
// helpers reach the image-folder page and open a side dialog for one of the two pictures.
class WizardSideDialogs : public WizardRoad {
protected:
    WizardSideDialogs() {
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // Sea.bmp is 8 by 6 pixels. hills.BMP is its 4 by 4 corner, saved as BMP whatever the
        // suffix says, so the page lists two files.
        EXPECT_TRUE(picture.save(QString::fromStdString(temp.File("windows/Sea.bmp"))));
        EXPECT_TRUE(picture.copy(0, 0, 4, 4).save(QString::fromStdString(temp.File("windows/hills.BMP")), "BMP"));
        // Only a four-byte RIFF head is written. The tests compare the stored path, never the
        // sound itself.
        std::ofstream(temp.File("surf.wav"), std::ios::binary) << std::string("RIFF", 4);
    }
    // The image-folder page's first file (hills.BMP), or the one after it (Sea.bmp), selected.
    void PickFile(bool second) {
        // The click selects the list's first row. Down then moves the selection one row, to the
        // second file.
        x.Click(kImageFolder, kFirstFile.left, kFirstFile.top);
        if (second) x.Key("Down");
    }
    void OpenDialog(bool secondFile, Place button, const std::string& title) {
        PickFile(secondFile);
        x.Click(kImageFolder, button.left, button.top);
        // An ASSERT inside a helper returns only from the helper. The test is marked failed, but
        // the caller's later steps still run.
        ASSERT_TRUE(x.WaitForWindow(title)) << title;
    }
    // Waits until no viewable window has the title. After the limit it fails the test and names
    // the dialog.
    void Close(const std::string& title) { ASSERT_TRUE(x.WaitForWindowGone(title)) << title; }
    // From the welcome page to the image-folder page.
    void StartAtTheImageFolder() {
        Start();
        x.PointInto(kWelcome);
        // Return presses the welcome page's default button. The wait that follows also settles the
        // driver, so the page is ready for clicks.
        x.Key("Return");
        ASSERT_TRUE(x.WaitForWindow(kImageFolder));
    }
    // The destination page's summary, then Cancel twice to the end.
    void WalkToTheDestinationAndQuit(const std::string& shot) {
        // Cancel on the destination page returns to the welcome page instead of ending. A second
        // Cancel there ends the program.
        WalkFrom(1, kDestinationPage);
        Shot(shot);
        x.Click(kDestination, kRoad[kDestinationPage].cancel.left, kRoad[kDestinationPage].cancel.top);
        ASSERT_TRUE(x.WaitForWindow(kWelcome));
        x.Click(kWelcome, kRoad[0].cancel.left, kRoad[0].cancel.top);
        ExpectEnded();
    }
    // The wizard's own stored choices, read whole so a test can search it for lines.
    std::string WizardSettings() const { return ReadText(temp.File("windows/pelmora.ini")); }
};

TEST_F(WizardSideDialogs, ChoicesMadeInTheDialogsShowAgainAfterARestart) {
    StartAtTheImageFolder();
    // hills.BMP comes first and Sea.bmp second. Each gets its own header line, so both per-picture
    // keys must appear afterwards.
    for (const auto& [second, text] : {std::pair<bool, const char*>{false, "Hills header"}, {true, "Sea header"}}) {
        OpenDialog(second, kEnterText, kTextDialog);
        x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, text);
        x.Key("o", true);  // &OK
        Close(kTextDialog);
    }
    // The sound and the wallpaper are set for Sea.bmp only. Each of their boxes is clicked once,
    // which toggles it from the state the dialog opened with.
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

    // Two files are read: the wizard's settings and the saver's GLOWMAR.INI in base/files. Only
    // the sound path and WPCreateType are expected in both.
    const std::string chosen = WizardSettings();
    const std::string saver = ReadText(temp.File("base/files/GLOWMAR.INI"));
    // Each expected line ends in a newline, so a longer value cannot match by prefix; "Sea header"
    // would not match a stored "Sea headers".
    for (const std::string& line : std::vector<std::string>{"hills.BMP_HEADER_0=Hills header\n", "Sea.bmp_HEADER_0=Sea header\n",
                                    "Sea.bmp=" + temp.File("surf.wav") + "\n", "Flag1_Sea.bmp= 1\n", "WPCreateType= 1\n"})
        EXPECT_NE(chosen.find(line), std::string::npos) << line;
    for (const std::string& line : std::vector<std::string>{"Sea.bmp=" + temp.File("surf.wav") + "\n", "WPFileName=Sea.bmp\n", "WPCreateType= 1\n"})
        EXPECT_NE(saver.find(line), std::string::npos) << line;

    // Started again, each dialog shows what was stored: its OK, with nothing changed, stores it again.
    StartAtTheImageFolder();
    // Nothing is typed this time. OK stores what the dialog loaded, so the whole-file comparison
    // below shows that nothing was lost or added.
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
    // Compared before the wallpaper dialog opens again. Its choices are checked in the saver's
    // file instead.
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
    // Each click on this box toggles it, so the three clicks go ticked, unticked and ticked again.
    // That leaves CommonTextFlag= 1.
    constexpr Place kCommonText{3075 + 120, 5340 + 127};
    StartAtTheImageFolder();
    OpenDialog(true, kEnterText, kTextDialog);
    x.Replace(kTextDialog, kHeaderLine1.left, kHeaderLine1.top, "Sea header");
    x.Key("o", true);  // &OK
    Close(kTextDialog);

    // The text typed for hills.BMP is stored as Common_HEADER_0 because the common box is ticked
    // at OK. No hills.BMP key appears.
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

    // Sea.bmp's dialog now shows the common text. Clear All removes that text and sets the common
    // flag to 0, while Sea.bmp's own header stays stored.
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
    // The pointer goes into the dialog first so the Escape key reaches it, closing this last
    // opening after its screenshot.
    x.PointInto(kTextDialog);
    x.Key("Escape");
    Close(kTextDialog);
    WalkToTheDestinationAndQuit("destination-after-texts");
}

// A photographer's project over two sessions: choices made, Back across every page and on again,
// a build; then a restart, the same walk and a second build that carries the same choices.
TEST_F(WizardSideDialogs, ARestartBetweenTwoBuildsKeepsEveryChoice) {
    // A box on the image-folder page, clicked only in session 0. The second build must still write
    // EnlargeImage= 1, so the value has to come from what was stored.
    constexpr Place kEnlarge{240 + 120, 3480 + 127};
    const std::string complete = "Screen Saver Creation Complete";
    const std::string package = temp.File("base/output/GLOWMAR");
    testsupport::OpenerRecorder opener(temp);
    // Both sessions share one temp folder and one opener recorder. Session 1 therefore finds
    // session 0's package already in the output folder.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        const std::string n = std::to_string(session);
        StartAtTheImageFolder();
        // Only session 0 makes choices. Session 1 only shows the text dialog and leaves with
        // Escape, so its build can carry only restored choices.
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
        // i counts down from the destination page to 2, so kRoad[i - 1] is always the page that
        // Back should bring up. The last step lands on page 1, the image folder.
        for (std::size_t i = kDestinationPage; i > 1; --i) {
            Shot("walk-" + n + "-back-" + std::to_string(i));
            x.Click(kRoad[i].title, kRoad[i].back.left, kRoad[i].back.top);
            ASSERT_TRUE(x.WaitForWindow(kRoad[i - 1].title)) << "back from " << kRoad[i].title;
        }
        Shot("walk-image-folder-after-back-" + n);
        WalkFrom(1, kDestinationPage);
        x.Click(kDestination, 2640 + 120 + 1500, 2400 + 60 + 157);  // the kind list opens
        // Three Downs from the list's first entry reach Directory, and Return takes it.
        for (int i = 0; i < 3; ++i) x.Key("Down");
        x.Key("Return");  // "Directory"
        x.Click(kDestination, kRoad[kDestinationPage].next.left, kRoad[kDestinationPage].next.top);  // &Create
        // The second build writes to the folder the first one filled, so a Confirmation must be
        // answered Yes before the build can complete.
        if (session == 1) {
            ASSERT_TRUE(x.WaitForWindow("Confirmation")) << "the first build's package is asked about";
            x.PointInto("Confirmation");
            x.Key("y", true);  // &Yes
        }
        ASSERT_TRUE(x.WaitForWindow(complete));
        Shot("walk-build-complete-" + n);
        // The package's own copy is read, not the one in base/files, so the check covers what the
        // build shipped.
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
    // One instance runs for each kRoad entry, the welcome page at 0 included. WalkTo reaches the
    // page before its Cancel is clicked.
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

// Range is half-open, giving 0 to one less than kRoad's size. Test names become Page0, Page1 and
// so on, so a failure names its page.
INSTANTIATE_TEST_SUITE_P(EveryPage, WizardCancel, ::testing::Range<std::size_t>(0, std::size(kRoad)),
                         [](const auto& info) { return "Page" + std::to_string(info.param); });

TEST_F(WizardRoad, AStartWithoutTheHomeSaysSoAndEndsWithAFault) {
    // With pelmora.ini removed, the program is started here from PELMORA_BINARY and held in
    // wizard_, so the test can wait for it and read its exit status.
    std::filesystem::remove(temp.File("windows/pelmora.ini"));
    std::optional<platform::ChildProcess> process = platform::StartProcess({PELMORA_BINARY});
    ASSERT_TRUE(process);
    wizard_.emplace(std::move(*process));
    // A message window comes up in place of the welcome page. Return dismisses it, after which the
    // program must end with status 1.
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
