/*
 * Exercises the browser that the destination page's Browse button opens. Browse shows the
 * destination page, picks a kind in its list and clicks Browse, keeping the page so its path line
 * can still be read after the browser closes; Accept types a name, clicks OK and reports whether
 * the browser unloaded. Each test then checks the build state's output name and build folder, the
 * page's path line and the recorded messages, or that a refused or cancelled choice changed none
 * of them.
 */
#include "platform/files/drives.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "saverlib/forms/file_chooser.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/pages/destination_browser.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"

#include <QPushButton>
#include <filesystem>

namespace {

using wizard::DestinationKind;
using wizard::Form2;
using wizard::Form3;

// The wizard folder has a blank and capitals and holds the home folder; the default build folder
// the tests expect is its "output" subfolder.
class DestinationBrowserTest : public testsupport::WizardFixture {
protected:
    DestinationBrowserTest() {
        state.startup.WizardDir = temp.File("My Wizard") + "/";
        state.startup.HomeDir = temp.File("My Wizard/files") + "/";
        std::filesystem::create_directories(temp.File("My Wizard/files"));
    }

    // The destination page with the kind chosen, and its browser opened by "Browse ...".
    Form3& Browse(DestinationKind kind) {
        wizard::ShowDestinationPage(context);
        page = Loaded<Form2>();
        // The kind's enum value is used as the list index, so the enum's order must match the
        // list's.
        page->DestList->SetListIndex(static_cast<int>(kind));
        page->BrowseBtn->click();
        return *Visible<Form3>();
    }

    // OK with name typed; true when the browser went away.
    bool Accept(Form3& browser, const QString& name) {
        browser.FileNameText->setText(name);
        browser.Command1->click();
        DeleteUnloaded();
        return Loaded<Form3>() == nullptr;
    }

    std::string WizardFolder() const { return temp.File("My Wizard"); }
    std::string PathLine() const { return page->Label13->Caption().toStdString(); }

    // Set by Browse and null before it; PathLine reads through it.
    Form2* page = nullptr;
};

// The browser opens at the wizard folder, written without its trailing slash, on that folder's
// drive, with the kind's default file name.
TEST_F(DestinationBrowserTest, OpensAtTheWizardFolderWithTheKindsFileName) {
    Form3& browser = Browse(DestinationKind::Zip);
    EXPECT_EQ(browser.windowTitle(), "Select Destination");
    EXPECT_EQ(browser.FileNameText->text(), "glowmar.zip");
    EXPECT_EQ(browser.Dir1->Path(), WizardFolder());
    EXPECT_EQ(browser.Drive1->Drive(), platform::DriveOfPath(WizardFolder()));
    EXPECT_TRUE(test_support::SaveScreenshot(browser, "wizard_destination_browser"));
}

TEST_F(DestinationBrowserTest, ANameWithoutExtensionGetsTheKindsOne) {
    // A bare name takes the chosen kind's extension: "saver" becomes saver.exe here and saver.zip
    // for the Zip kind below.
    EXPECT_TRUE(Accept(Browse(DestinationKind::SelfExtracting), "saver"));
    EXPECT_EQ(state.build.OutputFileName, "saver.exe");
    EXPECT_EQ(state.build.BuildDir, WizardFolder());
    EXPECT_EQ(PathLine(), WizardFolder() + "/saver.exe");
    // The page shows the new line within its space, whole in its tip.
    EXPECT_EQ(page->Label13->toolTip(), page->Label13->Caption());

    EXPECT_TRUE(Accept(Browse(DestinationKind::Zip), "saver"));
    EXPECT_EQ(state.build.OutputFileName, "saver.zip");
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DestinationBrowserTest, ABadNameOrExtensionKeepsTheBrowserOpenAndChangesNothing) {
    struct Case {
        QString name;
        std::string message;
        platform::MessageIcon icon;
    };
    // Shared tail of the invalid-name message; lines in these messages are split by a carriage
    // return.
    const std::string invalid = "\rFile Name contains invalid character or the file name is longer than 64 characters.";
    // An extension in another case or of another kind gets the warning; a slash, a question mark
    // or 65 characters before the extension get the invalid-name message with no icon. 64
    // characters pass, as the last Accept shows.
    const Case cases[] = {
        {"SAVER.EXE", "Invalid Path.\rFile name extension must be .exe", platform::MessageIcon::Warning},
        {"saver.zip", "Invalid Path.\rFile name extension must be .exe", platform::MessageIcon::Warning},
        {"sub/saver.exe", "Invalid File Name - sub/saver.exe" + invalid, platform::MessageIcon::None},
        {"sa?ver.exe", "Invalid File Name - sa?ver.exe" + invalid, platform::MessageIcon::None},
        {QString(65, 'a') + ".exe", "Invalid File Name - " + std::string(65, 'a') + ".exe" + invalid,
         platform::MessageIcon::None},
    };
    Form3& browser = Browse(DestinationKind::SelfExtracting);
    for (const Case& c : cases) {
        // Counting before each case makes sure every refusal adds exactly one message.
        const std::size_t before = messages.Shown().size();
        EXPECT_FALSE(Accept(browser, c.name)) << c.name.toStdString();
        ASSERT_EQ(messages.Shown().size(), before + 1) << c.name.toStdString();
        const platform::MessageRequest& said = messages.Shown().back();
        EXPECT_EQ(said.text, c.message);
        EXPECT_EQ(said.title, "Invalid File Name.");
        EXPECT_EQ(said.icon, c.icon);
        // A refusal keeps the typed name in the box and leaves the output name and build folder at
        // their defaults.
        EXPECT_EQ(browser.FileNameText->text(), c.name);
        EXPECT_EQ(state.build.OutputFileName, "glowmar.exe");
        EXPECT_EQ(state.build.BuildDir, WizardFolder() + "/output");
    }
    EXPECT_TRUE(Accept(browser, QString(64, 'a') + ".exe"));
}

// At the root the path is "/glowmar.exe", not a doubled slash, and the build folder is "/".
TEST_F(DestinationBrowserTest, AtADrivesRootTheNameFollowsItDirectly) {
    Form3& browser = Browse(DestinationKind::SelfExtracting);
    ASSERT_TRUE(browser.Chooser->SetFolder("/"));
    EXPECT_EQ(browser.Label2->Caption(), "/");
    EXPECT_TRUE(Accept(browser, "glowmar.exe"));
    EXPECT_EQ(PathLine(), "/glowmar.exe");
    EXPECT_EQ(state.build.BuildDir, "/");
}

// The Directory kind hides the file name box and its label; OK takes only the folder, setting
// BuildDir and the path line while OutputFileName keeps its earlier value.
TEST_F(DestinationBrowserTest, TheDirectoryKindTakesOnlyTheFolder) {
    Form3& browser = Browse(DestinationKind::Directory);
    EXPECT_TRUE(browser.FileNameText->isHidden());
    EXPECT_TRUE(browser.Label4->isHidden());
    state.build.OutputFileName = "kept.exe";
    ASSERT_TRUE(browser.Chooser->SetFolder(temp.File("My Wizard/files")));
    browser.Command1->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form3>(), nullptr);
    EXPECT_EQ(state.build.BuildDir, temp.File("My Wizard/files"));
    EXPECT_EQ(PathLine(), temp.File("My Wizard/files"));
    EXPECT_EQ(state.build.OutputFileName, "kept.exe");
}

// Cancel drops the folder chosen in the browser: the build folder and path line keep the default
// output folder.
TEST_F(DestinationBrowserTest, CancelChangesNothing) {
    Form3& browser = Browse(DestinationKind::SelfExtracting);
    ASSERT_TRUE(browser.Chooser->SetFolder("/"));
    browser.Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<Form3>(), nullptr);
    EXPECT_EQ(state.build.BuildDir, WizardFolder() + "/output");
    EXPECT_EQ(PathLine(), WizardFolder() + "/output/glowmar.exe");
}

// A folder too long for the label shows as its root, "..." and its last folder; a short one like
// /tmp shows whole, and OK still uses the full path.
TEST_F(DestinationBrowserTest, ALongFolderShowsItsRootAndItsLastFolder) {
    const std::string deep = temp.File("a folder with a long name/the last one");
    std::filesystem::create_directories(deep);
    Form3& browser = Browse(DestinationKind::SelfExtracting);
    ASSERT_TRUE(browser.Chooser->SetFolder(deep));
    EXPECT_EQ(browser.Label2->Caption(), "/.../the last one");
    ASSERT_TRUE(browser.Chooser->SetFolder("/tmp"));
    EXPECT_EQ(browser.Label2->Caption(), "/tmp");
    ASSERT_TRUE(browser.Chooser->SetFolder(deep));
    EXPECT_TRUE(Accept(browser, "glowmar.exe"));
    EXPECT_EQ(PathLine(), deep + "/glowmar.exe");
}

// A drive that cannot be opened gives one message with its error number, and both the drive list
// and the folder list go back to the wizard folder's.
TEST_F(DestinationBrowserTest, ADriveThatCannotBeOpenedIsNamedAndThePreviousOneComesBack) {
    Form3& browser = Browse(DestinationKind::SelfExtracting);
    browser.Drive1->SetDrive(temp.File("no-such-drive"));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can not access directory; Error:  76"});
    EXPECT_EQ(browser.Drive1->Drive(), platform::DriveOfPath(WizardFolder()));
    EXPECT_EQ(browser.Dir1->Path(), WizardFolder());
}

}  // namespace
