/*
 * End-to-end tests of a build started from the destination page. Each test opens `Form2` with a
 * kind, may change the destination or state, and clicks `Command1` to create. It then checks the
 * files made, the message boxes shown, `StatusWin`'s texts and the `state.build` flags. Tests that
 * build more than once call `forms.End(0)` and `DeleteUnloaded` between builds so the next `Open`
 * starts from a fresh page. Timers and environment variables step in mid-build to cancel, or to
 * stand in for removable disks and folder quotas.
 */
#include "platform/desktop/shell_open.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "tests/support/disk_drive.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/build_fixture.h"
#include "wizard/core/build_folders.h"
#include "wizard/pages/build_sequence.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/status_win.h"
#include "wizard/pages/welcome_page.h"

#include <QImage>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <optional>

namespace {

using namespace wizard;
using testsupport::BuildSequence;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

TEST_F(BuildSequence, ADirectoryPackageHoldsExactlyThePackageFiles) {
    // The Directory kind puts the package in a GLOWMAR folder under `Output()`.
    Form2& page = Open(DestinationKind::Directory);
    page.Command1->click();
    const std::string package = Output() + "/GLOWMAR";
    // The exact sorted listing: the dot file first, then upper-case names, then lower-case ones.
    // Any extra or missing file fails the test.
    EXPECT_THAT(Names(package),
                ElementsAre(".pelmora-package", "GLOWMAR.INI", "One.JPG", "autorun.sh", "bell.wav", "bins42.exe",
                            "disk1.dat", "five.bmp", "four.jpg", "glowmar.lir", "glowmar1.cab", "glowmar3.cab",
                            "imglist.dat", "readme.txt", "setup.exe", "setup.lst", "three.gif", "two.bmp"));
    // The streamed `Texts()[0]` is evaluated only when the expectation fails, so it is not read
    // when no box was shown.
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    EXPECT_TRUE(NoStaging(Output()));
    EXPECT_EQ(state.build.Building, 0);
    // `DestDir` keeps a trailing "/" after the package folder.
    EXPECT_EQ(state.build.DestDir, package + "/");

    StatusWin* status = Visible<StatusWin>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->windowTitle(), "Screen Saver Creation Complete");
    EXPECT_EQ(status->Label11->Caption().toStdString(), package);
    EXPECT_EQ(status->Label17->Caption(), "distribution, Run Setup from the above directory.");
    EXPECT_TRUE(status->OKButton->isEnabled());
    // On completion the progress bar stands at its total.
    EXPECT_EQ(status->ProgressCurrent(), status->ProgressTotal());
    // After the build, Create is hidden and OK is shown on the page.
    EXPECT_FALSE(page.Command1->isVisible());
    EXPECT_TRUE(page.OKBtn->isVisible());
    EXPECT_EQ(page.windowTitle(), "Creating Screen Saver ...");
    EXPECT_TRUE(test_support::SaveScreenshot(*status, "build_status_done"));
    EXPECT_TRUE(test_support::SaveScreenshot(page, "build_destination_done"));
}

TEST_F(BuildSequence, OkOfTheProgressWindowOpensThePackageAndEndsTheWizard) {
    testsupport::OpenerRecorder opener(temp);
    // `OpenerRecorder` records what the OK button asks to open.
    Open(DestinationKind::Directory).Command1->click();
    Visible<StatusWin>()->OKButton->click();
    EXPECT_EQ(endedWith, 0);
    // The opener runs on its own.
    for (int i = 0; i < 100 && opener.Opened().empty(); ++i) QTest::qWait(100);
    // The package folder is opened with a trailing "/", and each recorded opening ends in a
    // newline.
    EXPECT_EQ(opener.Opened(), BaseFolder() + "/output/GLOWMAR/\n");
}

TEST_F(BuildSequence, ASecondBuildReplacesTheFirstAndKeepsTheUsersFiles) {
    Open(DestinationKind::Directory).Command1->click();
    forms.End(0);
    DeleteUnloaded();
    temp.Write("base/output/GLOWMAR/mine.txt", "the user's");
    // Dropping a picture and lowering `ImageCount` to 4 lets the test see that the second build's
    // contents replace the first build's files.
    fs::remove(temp.File("pictures/five.bmp"));
    state.build.ImageCount = 4;
    // This Yes answers the "already exists" prompt that only the second build raises.
    messages.QueueAnswer(platform::MessageResult::Yes);
    Open(DestinationKind::Directory).Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("Destination directory already exists."));
    const std::vector<std::string> names = Names(Output() + "/GLOWMAR");
    // A file the build did not make survives the replacement.
    EXPECT_NE(std::find(names.begin(), names.end(), "mine.txt"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "five.bmp"), names.end());
    EXPECT_TRUE(NoStaging(Output()));
}

// A key that a page of an earlier road wrote, and this road's pages skipped, is written anew.
TEST_F(BuildSequence, ThePackagesSettingsComeFromTheWizardsStateOfTheBuild) {
    // A stale package ini in the home folder; the build must not carry its keys over.
    temp.Write("base/home1/GLOWMAR.INI", "[GLOWMAR]\r\nIntUpdateFlag= 1\r\nFlashFileName=old.exe\r\nDelayOption= 9\r\n");
    state.settings.DelayOption = 30;
    Open(DestinationKind::Directory).Command1->click();
    const std::string ini = temp.Read("base/output/GLOWMAR/GLOWMAR.INI");
    // `IntUpdateFlag` comes from the state, 0 here, not from the stale file's 1.
    EXPECT_THAT(ini, HasSubstr("IntUpdateFlag= 0"));
    EXPECT_THAT(ini, HasSubstr("DelayOption= 30"));
    EXPECT_THAT(ini, ::testing::Not(HasSubstr("old.exe")));
}

// The projector road never loads the web-update and default-settings pages: their keys are the
// stored ones or the defaults, never zeros.
TEST_F(BuildSequence, AProjectorPackageTakesTheStoredSettingsOfThePagesItsRoadSkips) {
    // Appends stored keys to the settings file the fixture wrote.
    temp.Write("windows/pelmora.ini", temp.Read("windows/pelmora.ini") + "DelayOption=12\r\nSe003=0\r\n");
    temp.Write("projector/Show.exe", "#!/bin/sh\n");
    // A `FlashMode` of -1 takes the projector road, and its program is copied into the package.
    state.settings.FlashMode = -1;
    state.settings.FlashFileName = "Show.exe";
    state.settings.FlashExeDir = temp.File("projector/");
    Open(DestinationKind::Directory).Command1->click();
    EXPECT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    const std::string ini = temp.Read("base/output/GLOWMAR/GLOWMAR.INI");
    // DelayOption and Se003 come from the stored keys just appended; the other values are the
    // readers' defaults.
    for (const char* line : {"DelayOption= 12", "DelayFactor= 5", "ImgOrder= 1", "SeOption= 99", "Se001=-1", "Se003= 0",
                             "IntUpdateFreq= 1", "IntUpdWait= 2"})
        EXPECT_THAT(ini, HasSubstr(line)) << line;
    EXPECT_TRUE(fs::exists(Output() + "/GLOWMAR/Show.exe"));
}

// The packed kinds go through the packer: the installer, and for ZIP the zip file that holds it
// beside it. An installer built before is not replaced by the ZIP kind's unasked.
TEST_F(BuildSequence, TheExeAndZipKindsPackTheStagedFiles) {
    // An executable stub, needed by the self-extracting kinds.
    temp.Write("base/xcdsfx32.bin", "#!/bin/sh\n");
    for (DestinationKind kind : {DestinationKind::SelfExtracting, DestinationKind::Zip}) {
        if (kind == DestinationKind::Zip) {
            // Saved so the test can check that answering No leaves this installer untouched.
            const std::string earlier = temp.Read("base/output/glowmar.exe");
            // A No leaves the settings and the project record as they were too.
            for (const char* name : {"GLOWMAR.INI", "glowmar.lir"}) temp.Write("base/home1/" + std::string(name), "as it was");
            // No to the prompt to replace the installer the first pass made.
            messages.QueueAnswer(platform::MessageResult::No);
            Open(kind).Command1->click();
            EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Do you want to replace the existing " + Output() +
                                                                 "/glowmar.exe ?"});
            EXPECT_EQ(temp.Read("base/output/glowmar.exe"), earlier);
            for (const char* name : {"GLOWMAR.INI", "glowmar.lir"})
                EXPECT_EQ(temp.Read("base/home1/" + std::string(name)), "as it was") << name;
            EXPECT_FALSE(fs::exists(Output() + "/glowmar.zip"));
            forms.End(0);
            DeleteUnloaded();
            messages.QueueAnswer(platform::MessageResult::Yes);
        }
        const std::size_t asked = messages.Shown().size();
        Open(kind).Command1->click();
        // The Zip kind adds exactly one prompt, the replace question, answered Yes by the queued
        // answer.
        EXPECT_EQ(messages.Shown().size(), asked + (kind == DestinationKind::Zip ? 1 : 0)) << messages.Texts().back();
        EXPECT_TRUE(fs::exists(Output() + "/glowmar.exe"));
        EXPECT_EQ(fs::exists(Output() + "/glowmar.zip"), kind == DestinationKind::Zip);
        EXPECT_TRUE(NoStaging(Output()));
        EXPECT_TRUE(Visible<StatusWin>()->OKButton->isEnabled());
        forms.End(0);
        DeleteUnloaded();
    }
}

// The floppy set spans removable media, stood in by folders with little room, and the progress
// window says what was made; its OK opens nothing, as the set is on the disks.
TEST_F(BuildSequence, AFloppySetSpansTheMediaAndSaysWhatWasMade) {
    // The floppy set is built through the self-extracting stub.
    temp.Write("base/xcdsfx32.bin", "#!/bin/sh\n");
    struct Case {
        bool imagesOnly;
        const char* label;  // of the first disk
        const char* title;
        // Expected captions in the order given by the trailing comment.
        const char* lines[6];  // Label10, Label11, Label12, Label15, Label16, Label17
    };
    const Case cases[] = {
        {false, "Sea & Sun", "Screen Saver Creation Complete",
         {"Screen Saver Creation Complete.", "To test the screen saver installation,",
          "run a:\\Sea.exe from the 1st floppy disk.", "", "", ""}},
        {true, "Screen Saver images", "File Copying Complete.",
         {"File Copying Complete.", "", "", "The files are ready for distribution. Copy the",
          "files to the screen saver installation directory", "or to your web site(for updating images over Internet)."}},
    };
    // A message shows an "&" as itself.
    state.startup.Project.SaverName = "Sea & Sun";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // -1 selects images-only, 0 selects the full installer.
        state.settings.ImagesOnly = c.imagesOnly ? -1 : 0;
        fs::remove_all(Output());
        // An earlier build's file and a user's file in the build folder: the set replaces neither.
        temp.Write("base/output/glowmar.zip", "an earlier build's");
        temp.Write("base/output/setup.exe", "the user's");
        // Eight folders stand in as disks. Each is listed in REMOVABLE_MEDIA and limited to 600
        // bytes in FOLDER_QUOTAS, with entries separated by ";".
        std::string media, quotas;
        for (int n = 1; n <= 8; ++n) {
            const std::string disk = temp.File("disk" + std::to_string(n));
            fs::remove_all(disk);
            fs::create_directories(disk);
            media += disk + ";";
            quotas += "600:" + disk + ";";
        }
        testsupport::MessageBoxRecorder answers;
        testsupport::OpenerRecorder opener(temp);
        ::setenv("REMOVABLE_MEDIA", media.c_str(), 1);
        ::setenv("FOLDER_QUOTAS", quotas.c_str(), 1);
        Form2& page = Open(DestinationKind::Floppy);
        // The typed upper-case extension comes out as ".exe".
        page.Text2->setText("Sea.EXE");  // written, and named, as Sea.exe
        page.Command1->click();
        ::unsetenv("REMOVABLE_MEDIA");
        ::unsetenv("FOLDER_QUOTAS");

        // There are at least two prompts: the blank disk #1 request, then the request for disk #2.
        ASSERT_GE(answers.Shown().size(), 2u) << ::testing::PrintToString(answers.Texts());
        EXPECT_EQ(answers.Shown()[0].text,
                  std::string("Please insert a blank floppy disk in drive a:.\r Label this disk as ") + c.label + " disk #1.");
        EXPECT_EQ(answers.Shown()[0].buttons, platform::MessageButtons::OkCancel);
        EXPECT_EQ(answers.Shown()[1].text, "Please insert disk #2");
        EXPECT_TRUE(fs::exists(temp.File("disk1/Sea.exe")));
        // The part on the second disk uses the base name with extension ".002".
        EXPECT_TRUE(fs::exists(temp.File("disk2/Sea.002")));
        EXPECT_TRUE(NoStaging(Output()));
        EXPECT_FALSE(fs::exists(Output() + "/Sea.exe"));
        EXPECT_EQ(temp.Read("base/output/glowmar.zip"), "an earlier build's");
        EXPECT_EQ(temp.Read("base/output/setup.exe"), "the user's");
        EXPECT_EQ(page.Label14->Caption(), "Floppy Drive: a:\\Sea.exe");
        // The page says how many disks the set took, and its destination line is not overdrawn.
        int used = 0;
        // Counts the disk folders the set wrote into, so the page's disk count can be checked.
        for (int n = 1; n <= 8; ++n) used += fs::is_empty(temp.File("disk" + std::to_string(n))) ? 0 : 1;
        EXPECT_EQ(page.Label5->Caption(), QString::number(used));
        EXPECT_TRUE(page.Label21->isHidden());
        EXPECT_TRUE(page.Text2->isHidden());
        if (!c.imagesOnly) {
            EXPECT_TRUE(test_support::SaveScreenshot(page, "build_floppy_done"));
        }
        StatusWin* status = Visible<StatusWin>();
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->windowTitle(), c.title);
        const platform::FormLabel* labels[] = {status->Label10, status->Label11, status->Label12,
                                               status->Label15, status->Label16, status->Label17};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i]->Caption().toStdString(), c.lines[i]) << i;
        EXPECT_TRUE(status->OKButton->isEnabled());
        EXPECT_EQ(state.build.Building, 0);
        status->OKButton->click();
        // Anything OK had opened was started before this.
        platform::ShellOpen("last");
        for (int i = 0; i < 100 && opener.Opened().find("last") == std::string::npos; ++i) QTest::qWait(100);
        EXPECT_EQ(opener.Opened(), "last\n");
        fs::remove(temp.File("opened.txt"));
        forms.End(0);
        DeleteUnloaded();
    }
}

// Accepted names come to the prompt for the first disk, whose Cancel goes back to the start and
// removes the staged files; refused names stop before anything is written.
TEST_F(BuildSequence, TheFloppySetsFileNameIsAnExeName) {
    temp.Write("base/xcdsfx32.bin", "#!/bin/sh\n");
    struct Case {
        const char* typed;
        const char* taken;  // empty: refused with refusal
        const char* refusal;
    };
    // A name with no extension gets ".exe" added, and EXE in any case is kept. Other extensions, a
    // trailing dot, path parts or a bare ".exe" are refused.
    const Case cases[] = {{"saver", "saver.exe", ""},
                          {"saver.Exe", "saver.Exe", ""},
                          {"saver.zip", "", "File Name Extention must be EXE"},
                          {"saver.", "", "File Name Extention must be EXE"},
                          {"../saver.exe", "", "The file name ../saver.exe cannot name a file on the disk."},
                          {".exe", "", "The file name .exe cannot name a file on the disk."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fs::remove_all(Output());
        // Every box is answered Cancel, so accepted names stop at the first-disk prompt.
        testsupport::MessageBoxRecorder answers(platform::MessageResult::Cancel);
        Form2& page = Open(DestinationKind::Floppy);
        page.Text2->setText(c.typed);
        page.Command1->click();
        ASSERT_EQ(answers.Shown().size(), 1u);
        EXPECT_EQ(state.build.Building, 0);
        // A non-empty `taken` marks a case where the name is accepted.
        if (*c.taken) {
            EXPECT_EQ(state.build.OutputFileName, c.taken);
            EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Please insert a blank floppy disk in drive a:."));
            // Cancel at the first-disk prompt returns to the welcome page, `Form1`.
            EXPECT_NE(Visible<Form1>(), nullptr);
            EXPECT_EQ(Loaded<StatusWin>(), nullptr);
            EXPECT_TRUE(NoStaging(Output()));
        } else {
            EXPECT_EQ(answers.Shown()[0].text, c.refusal);
            // A refused name keeps the destination page open with Create enabled, so the user can
            // type again.
            EXPECT_NE(Visible<Form2>(), nullptr);
            EXPECT_TRUE(page.Command1->isEnabled());
            EXPECT_TRUE(NoStaging(Output()));
        }
        forms.End(0);
        DeleteUnloaded();
    }
}

TEST_F(BuildSequence, AFailedPackingIsToldAndTheWizardGoesBackToItsStart) {
    temp.Write("base/xcdsfx32.bin", "#!/bin/sh\n");
    // A folder named glowmar.exe occupies the installer's path, so packing fails.
    fs::create_directories(Output() + "/glowmar.exe/in the way");
    messages.QueueAnswer(platform::MessageResult::Yes);  // replace the existing file
    Open(DestinationKind::SelfExtracting).Command1->click();
    // There are two boxes: the replace question, then the packer failure.
    ASSERT_EQ(messages.Shown().size(), 2u) << ::testing::PrintToString(messages.Texts());
    EXPECT_THAT(messages.Shown()[1].text, HasSubstr("Failed to create a ZIP file; "));
    EXPECT_EQ(state.build.Building, 0);
    EXPECT_NE(Visible<Form1>(), nullptr);
    EXPECT_TRUE(NoStaging(Output()));
    // The blocking folder and its contents are left as they were.
    EXPECT_TRUE(fs::exists(Output() + "/glowmar.exe/in the way"));
}

TEST_F(BuildSequence, AnImagesOnlyPackageHoldsThePicturesAlone) {
    // -1 selects images-only: only the pictures and the image list are packaged.
    state.settings.ImagesOnly = -1;
    Form2& page = Open(DestinationKind::Directory);
    page.Command1->click();
    EXPECT_THAT(Names(Output() + "/GLOWMAR"), ElementsAre(".pelmora-package", "One.JPG", "five.bmp", "four.jpg",
                                                        "imglist.dat", "three.gif", "two.bmp"));
    EXPECT_EQ(page.windowTitle(), "Preparing files for distribution ...");
    EXPECT_EQ(Visible<StatusWin>()->windowTitle(), "File Copying Complete.");
    // An images-only build writes no glowmar.lir project record into the home folder.
    EXPECT_FALSE(fs::exists(HomeFile("glowmar.lir")));
}

TEST_F(BuildSequence, ACdImageCarriesTheAutorunFiles) {
    Open(DestinationKind::Cd).Command1->click();
    const std::vector<std::string> names = Names(Output() + "/CDImage");
    for (const char* name : {"autorun.inf", "ssicon.ico", "setup.exe", "One.JPG"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(Visible<StatusWin>()->Label16->Caption(), "screen saver distribution. To create a screen saver CD, ");
}

TEST_F(BuildSequence, AFolderOfTheProjectIsRefusedBeforeAnythingIsWritten) {
    Form2& page = Open(DestinationKind::Directory);
    // The picture folder itself is refused as the destination.
    page.SetDestination(temp.File("pictures"), "");
    page.Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("the image folder"));
    EXPECT_FALSE(fs::exists(HomeFile("GLOWMAR.INI")));
    EXPECT_FALSE(fs::exists(temp.File("pictures/GLOWMAR")));
    EXPECT_TRUE(page.Command1->isEnabled());
    EXPECT_EQ(state.build.Building, 0);
}

TEST_F(BuildSequence, AMissingSourceStopsTheBuildWithOneMessage) {
    // With two sources missing, one message must name both.
    fs::remove(temp.File("sounds/bell.wav"));
    fs::remove(HomeFile("blank.cab"));
    Open(DestinationKind::Directory).Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("bell.wav"));
    EXPECT_THAT(messages.Shown()[0].text, HasSubstr("blank.cab"));
    EXPECT_FALSE(fs::exists(Output() + "/GLOWMAR"));
    EXPECT_TRUE(NoStaging(Output()));
}

// A removable medium is no more changed for the rest than a fixed disk: the staged files are
// packed or moved from one folder, so none may be left on another disk.
TEST_F(BuildSequence, AFullSmallDiskGivesOneMessageAndLeavesNoStagingFolder) {
    // The same 200-byte limit is set two ways: through a `DiskDrive` for removable media, or
    // through a folder quota for a fixed disk.
    for (bool removable : {false, true}) {
        SCOPED_TRACE(removable ? "removable" : "fixed");
        testsupport::MessageBoxRecorder answers;
        std::optional<testsupport::DiskDrive> drive;
        std::optional<testsupport::ScopedVariable> quota;
        if (removable) {
            drive.emplace(temp, 200);
            drive->Insert(1);
        } else {
            quota.emplace("FOLDER_QUOTAS", "200:" + Output());
        }
        const std::string folder = removable ? drive->Path() : Output();
        Form2& page = Open(DestinationKind::Directory);
        page.SetDestination(folder, "");
        page.Command1->click();
        ASSERT_EQ(answers.Shown().size(), 1u) << ::testing::PrintToString(answers.Texts());
        EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Needed: "));
        // The message reports the free space, here the whole 200-byte limit.
        EXPECT_THAT(answers.Shown()[0].text, HasSubstr("Free: 200 bytes"));
        EXPECT_TRUE(NoStaging(folder));
        EXPECT_FALSE(fs::exists(folder + "/GLOWMAR"));
        EXPECT_EQ(state.build.Building, 0);
        forms.End(0);
        DeleteUnloaded();
    }
}

TEST_F(BuildSequence, CancelOrClosingAWindowStopsTheBuildBetweenFiles) {
    // The build is stopped once through the page's `Command2` and once by closing the status
    // window.
    for (bool closeStatus : {false, true}) {
        Form2& page = Open(DestinationKind::Directory);
        // Half-way through the copying.
        QTimer watch;
        // A 0 ms timer fires while the build processes events. It acts once the status window
        // exists and `CurFile` has reached 8.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            StatusWin* status = Loaded<StatusWin>();
            if (!status || state.build.CurFile < 8) return;
            watch.stop();
            if (!closeStatus) {
                EXPECT_TRUE(test_support::SaveScreenshot(*status, "build_status_running"));
            }
            // The page is locked before the first event, and a second Create does nothing.
            EXPECT_FALSE(page.Command1->isEnabled());
            EXPECT_FALSE(page.Command4->isEnabled());
            EXPECT_FALSE(page.DestList->isEnabled());
            // A second `BuildPackage` while one is running must start nothing.
            BuildPackage(context);
            page.close();  // the page stays, and the build goes on
            EXPECT_FALSE(page.Unloaded());
            // Resets the flag, so it is the click or close below that stops the build.
            state.build.CancelBuild = 0;
            if (closeStatus)
                status->close();
            else
                page.Command2->click();
        });
        watch.start(0);
        page.Command1->click();
        // After the stop, the build flags are clear, the wizard is back at `Form1`, and no package
        // or staging folder remains.
        EXPECT_EQ(state.build.Building, 0);
        EXPECT_EQ(state.build.CancelBuild, 0);
        EXPECT_NE(Visible<Form1>(), nullptr) << ::testing::PrintToString(messages.Texts());
        EXPECT_EQ(Visible<StatusWin>(), nullptr);
        EXPECT_FALSE(fs::exists(Output() + "/GLOWMAR"));
        EXPECT_TRUE(NoStaging(Output()));
        forms.End(0);
        DeleteUnloaded();
    }
}

}  // namespace
