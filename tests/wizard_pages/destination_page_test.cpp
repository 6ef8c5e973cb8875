/*
 * Checks the destination page: its summary of the build, the output path each destination kind
 * sets, the folders it creates, and where Cancel and Back lead. The fixture fills the shared
 * startup, settings, build and sound state before any test opens the page, and tests read labels,
 * visibility and the build state right after Open or Choose. The summary is read when the page is
 * shown, so tests that change the state unload the page and open it again.
 */
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/form_frame.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/pages/cust_inst_page.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/sel_dir_page.h"
#include "wizard/pages/welcome_page.h"

#include <QPushButton>
#include <QTest>
#include <filesystem>

namespace {

using wizard::DestinationKind;
using wizard::Form2;

class DestinationPageTest : public testsupport::WizardFixture {
protected:
    DestinationPageTest() {
        // A base folder with capitals: the default output paths keep them.
        state.startup.WizardDir = temp.File("My Wizard") + "/";
        state.startup.HomeDir = temp.File("My Wizard/files") + "/";
        // Support files add 1000 bytes to the total; the one sound below adds 300.
        state.startup.SupportFileSize = 1000;
        state.settings.ImageDir = "/pictures/Holiday/";
        state.build.ImageCount = 5;
        state.build.ImageBytes = 5'000'000'000;  // beyond 32 bits
        state.build.DiskCount = 3;
        temp.Write("sounds/a.wav", std::string(300, 'x'));
        state.sound.SoundCount = 1;
        state.sound.SoundFileName[0] = "a.wav";
        state.sound.SoundFolder[0] = temp.File("sounds") + "/";
    }

    Form2& Open() {
        wizard::ShowDestinationPage(context);
        return *Loaded<Form2>();
    }

    // A pick from the list, the same kind again too.
    void Choose(Form2& page, DestinationKind kind) {
        // Resetting to -1 first makes the second call a change, so picking the kind already
        // selected still acts as a pick.
        page.DestList->SetListIndex(-1);
        page.DestList->SetListIndex(static_cast<int>(kind));
    }

    // isHidden reads only the widget's own hide flag, so the result does not depend on whether its
    // parents are on screen.
    static bool Shown(const QWidget* control) { return !control->isHidden(); }

    // The default build folder: the wizard folder plus "output".
    std::string Output() const { return temp.File("My Wizard") + "/output"; }
};

TEST_F(DestinationPageTest, TheSummaryCountsImagesSoundsAndSupportFiles) {
    Form2& page = Open();
    EXPECT_EQ(page.Label8->Caption(), "/pictures/Holiday");
    EXPECT_EQ(page.Label2->Caption(), "5");
    EXPECT_EQ(page.Label12->Caption(), "1");
    EXPECT_EQ(page.Label5->Caption(), "3 (Estimated)");
    // Total bytes: 5,000,000,000 for images + 300 for the sound + 1000 for support files =
    // 5000001300, a value past 32 bits.
    EXPECT_EQ(page.Label4->Caption(), "5000001300");
    EXPECT_EQ(page.Label18->Caption(), "NONE");
    EXPECT_FALSE(Shown(page.Label20));
    EXPECT_EQ(page.DestList->ListCount(), 5);
    EXPECT_EQ(page.Label13->Caption().toStdString(), Output() + "/glowmar.exe");
    EXPECT_EQ(state.build.BuildDir, Output());
    EXPECT_EQ(state.build.OutputFileName, "glowmar.exe");
    EXPECT_TRUE(Shown(page.Command1));
    EXPECT_FALSE(Shown(page.OKBtn));
}

// Tile option 1 shows "(Tiled)" and 0 "(Centered)"; the page is unloaded between the two so the
// second Open reads the new option.
TEST_F(DestinationPageTest, TheWallpaperLineSaysHowItIsShown) {
    state.settings.WPFileName = "sea.jpg";
    state.settings.WPTileOption = 1;
    EXPECT_EQ(Open().Label18->Caption(), "sea.jpg (Tiled)");
    Loaded<Form2>()->Unload();
    DeleteUnloaded();
    state.settings.WPTileOption = 0;
    EXPECT_EQ(Open().Label18->Caption(), "sea.jpg (Centered)");
}

TEST_F(DestinationPageTest, APreparedPageShowsTheSummaryOfTheMomentItIsShown) {
    // Loading the form first and changing the state afterwards shows that the summary is taken
    // when the page is shown, not when it is loaded.
    forms.Load<Form2>(context);
    state.build.ImageCount = 7;
    state.settings.ImageDir = "/pictures/Later/";
    Form2& page = Open();
    EXPECT_EQ(page.Label2->Caption(), "7");
    EXPECT_EQ(page.Label8->Caption(), "/pictures/Later");
}

TEST_F(DestinationPageTest, EachKindSetsItsPathAndControls) {
    Form2& page = Open();
    Choose(page, DestinationKind::Zip);
    EXPECT_EQ(page.Label13->Caption().toStdString(), Output() + "/glowmar.zip");
    EXPECT_EQ(state.build.OutputFileName, "glowmar.zip");

    // The floppy kind swaps the path line and Browse for a name box; picking it again puts the
    // default name back over an edit.
    Choose(page, DestinationKind::Floppy);
    EXPECT_EQ(page.Label19->Caption(), "File Name");
    EXPECT_FALSE(Shown(page.Label13));
    EXPECT_FALSE(Shown(page.BrowseBtn));
    EXPECT_TRUE(Shown(page.Text2));
    page.Text2->setText("edited.exe");
    Choose(page, DestinationKind::Floppy);
    EXPECT_EQ(page.Text2->text(), "glowmar.exe");

    // The output folder does not exist yet: choosing Directory creates it and sets DestDir to it.
    ASSERT_FALSE(std::filesystem::exists(Output()));
    Choose(page, DestinationKind::Directory);
    EXPECT_EQ(page.Label19->Caption(), "Directory Name:");
    EXPECT_EQ(page.Label13->Caption().toStdString(), Output());
    EXPECT_EQ(state.build.DestDir, Output());
    EXPECT_TRUE(std::filesystem::is_directory(Output()));

    std::filesystem::remove_all(Output());
    // The CD kind points the build folder at output/CDImage, hides Browse and creates only the
    // output folder, not CDImage itself.
    Choose(page, DestinationKind::Cd);
    EXPECT_EQ(page.Label13->Caption().toStdString(), Output() + "/CDImage");
    EXPECT_TRUE(std::filesystem::is_directory(Output()));
    EXPECT_FALSE(std::filesystem::exists(Output() + "/CDImage"));
    EXPECT_FALSE(Shown(page.BrowseBtn));
    EXPECT_EQ(state.build.BuildDir, Output() + "/CDImage");
}

TEST_F(DestinationPageTest, ImagesOnlyShowsTheExtractionFolderForTheExeAndFloppyKinds) {
    state.settings.ImagesOnly = -1;
    Form2& page = Open();
    // With images only, the total is the 5,000,000,000 image bytes alone, without the sound's 300
    // and the support 1000.
    EXPECT_EQ(page.Label4->Caption(), "5000000000");
    EXPECT_FALSE(Shown(page.Label17));
    EXPECT_FALSE(Shown(page.Label18));
    EXPECT_TRUE(Shown(page.Label20));
    EXPECT_TRUE(Shown(page.Text1));
    EXPECT_EQ(page.Text1->text(), "~/.local/share/savers/Screen Saver Name");  // no project yet
    // The extraction folder box is shown for the self-extracting and floppy kinds and hidden for
    // Zip.
    Choose(page, DestinationKind::Zip);
    EXPECT_FALSE(Shown(page.Text1));
    EXPECT_FALSE(Shown(page.Label18));
    Choose(page, DestinationKind::Floppy);
    EXPECT_TRUE(Shown(page.Text1));
}

// A long destination stays inside the frame, shortened in the middle, with the whole path as its tip.
TEST_F(DestinationPageTest, TheBuildingStatesDestinationLineIsShortenedLikeThePathLine) {
    Form2& page = Open();
    const QString path = QString::fromStdString(Output() + "/a folder of a photographer's many holidays by the sea/glowmar.exe");
    page.Label14->SetCaption("Self-extracting EXE file: " + path);
    page.ShowBuildingState();
    EXPECT_TRUE(Shown(page.Label14));
    // The label's right edge must stay within the frame's width.
    EXPECT_LE(page.Label14->x() + page.Label14->width(), page.Frame1->width());
    EXPECT_TRUE(page.Label14->text().contains(QChar(0x2026)));
    EXPECT_EQ(page.Label14->toolTip(), page.Label14->Caption());
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_destination_building"));
}

// The images-only installer's pictures go where the project's saver is installed.
TEST_F(DestinationPageTest, TheExtractionFolderIsTheProjectsInstallationFolder) {
    state.settings.ImagesOnly = -1;
    struct Case {
        const char* installDir;
        const char* shown;
    };
    // An empty install folder falls back to a per-user folder named after the saver; a set one is
    // shown as it is.
    const Case cases[] = {{"", "~/.local/share/savers/Sea Views"}, {"/opt/savers/Sea", "/opt/savers/Sea"}};
    for (const Case& c : cases) {
        state.startup.Project.SaverName = "Sea Views";
        state.startup.Project.InstallDir = c.installDir;
        EXPECT_EQ(Open().Text1->text().toStdString(), c.shown);
        Loaded<Form2>()->Unload();
        DeleteUnloaded();
    }
}

TEST_F(DestinationPageTest, CancelDuringABuildOnlyAsksItToStop) {
    Form2& page = Open();
    // Building -1 marks a build in progress: Escape then only sets CancelBuild and the page stays.
    state.build.Building = -1;
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_EQ(state.build.CancelBuild, -1);
    EXPECT_NE(Visible<Form2>(), nullptr);
}

// Cancel unloads the image folder page opened before, as well as this page, and shows the welcome
// page.
TEST_F(DestinationPageTest, CancelReturnsToTheWelcomePageAndUnloadsTheImageFolderPage) {
    wizard::ShowImageFolderPage(context);
    Form2& page = Open();
    page.Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form2>(), nullptr);
    EXPECT_EQ(Loaded<wizard::SelDir>(), nullptr);
    EXPECT_NE(Visible<wizard::Form1>(), nullptr);
}

// Command4 is Back: it leads to the installer page normally and to the folder page when ImagesOnly
// is -1.
TEST_F(DestinationPageTest, BackFollowsTheMode) {
    Open().Command4->click();
    DeleteUnloaded();
    EXPECT_NE(Visible<wizard::CustInst>(), nullptr);
    state.settings.ImagesOnly = -1;
    Open().Command4->click();
    DeleteUnloaded();
    EXPECT_NE(Visible<wizard::SelDir>(), nullptr);
}

}  // namespace
