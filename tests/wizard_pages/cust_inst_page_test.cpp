/*
 * Tests for the install-folder page. The fixture points the home, Windows and wizard folders at
 * temporary folders, each with a trailing "/", and Open shows the page and returns it. Clicking
 * Command1 trims the folder and stores it in the project record. It also writes SilentInstallation
 * to both GLOWMAR.INI and pelmora.ini and moves on to Form2. A refused folder, or a key that
 * cannot be written, shows a message and keeps the page.
 */
#include "platform/forms/form_text_box.h"
#include "platform/runtime/ascii_case.h"
#include "saverlib/profile_keys.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/cust_inst_page.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/navigation.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

namespace {

using wizard::CustInst;

class CustInstPageTest : public testsupport::WizardFixture {
protected:
    CustInstPageTest() {
        state.startup.HomeDir = HomeFolder() + "/";
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
        state.startup.WizardDir = BaseFolder() + "/";
    }

    // This assumes the page is loaded after being shown; no null check is made.
    CustInst& Open() {
        wizard::ShowInstallFolderPage(context);
        return *Loaded<CustInst>();
    }
};

TEST_F(CustInstPageTest, TheDefaultFolderIsThePerUserSaversFolder) {
    state.startup.Project.SaverName = "My Saver";
    CustInst& page = Open();
    // The default is built from SaverName, and the tilde is stored unexpanded in the record.
    EXPECT_EQ(page.Text2->text(), "~/.local/share/savers/My Saver");
    page.Command1->click();
    DeleteUnloaded();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(SavedRecord().InstallDir, "~/.local/share/savers/My Saver");
    EXPECT_NE(Visible<wizard::Form2>(), nullptr);
}

// A new record is spelt in lower case; one of another spelling is the same file.
TEST_F(CustInstPageTest, TheRecordIsGlowmarLirOrTheOneThereAlready) {
    // An empty entry means no record exists yet. After Next, the home folder must hold exactly one
    // .lir file: a new one is named "glowmar.lir", and an existing one keeps its own spelling.
    for (const char* existing : {"", "GLOWMAR.lir"}) {
        SCOPED_TRACE(existing);
        std::filesystem::remove_all(HomeFolder());
        std::filesystem::create_directories(HomeFolder());
        if (*existing) temp.Write("base/home1/" + std::string(existing), "");
        Open().Command1->click();
        DeleteUnloaded();
        std::vector<std::string> records;
        for (const auto& entry : std::filesystem::directory_iterator(HomeFolder()))
            if (entry.path().extension() == ".lir") records.push_back(entry.path().filename().string());
        EXPECT_EQ(records, std::vector<std::string>{*existing ? existing : "glowmar.lir"});
        // Ending the forms and deleting them makes the next pass open a fresh page.
        forms.End(0);
        DeleteUnloaded();
    }
}

TEST_F(CustInstPageTest, NextStoresTheTrimmedFolderAndTheSilentFlagInBothFiles) {
    state.startup.Project.InstallDir = "/opt/savers/old";
    state.settings.SilentInstallation = 1;
    CustInst& page = Open();
    EXPECT_EQ(page.Text2->text(), "/opt/savers/old");
    // Spaces on both sides must be trimmed before the folder is stored.
    page.Text2->setText("  /opt/savers/new  ");
    page.Command1->click();
    EXPECT_EQ(SavedRecord().InstallDir, "/opt/savers/new");
    EXPECT_EQ(saver::ReadKeyText(HomeFile("GLOWMAR.INI"), "GLOWMAR", "SilentInstallation"), "1");
    EXPECT_EQ(saver::ReadKeyText(temp.WindowsFolder() + "/pelmora.ini", "pelmora", "SilentInstallation"), "1");
}

TEST_F(CustInstPageTest, AnInvalidFolderIsRefusedWithItsTitle) {
    CustInst& page = Open();
    // A drive-letter path is refused. The message carries the title "Invalid Directory Name." and
    // text starting "Invalid Path - " followed by the folder and a CR, and no record is written.
    page.Text2->setText("c:\\Program Files\\X");
    page.Command1->click();
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].title, "Invalid Directory Name.");
    EXPECT_EQ(messages.Texts()[0].rfind("Invalid Path - c:\\Program Files\\X\r", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(HomeFile("GLOWMAR.lir")));
    EXPECT_NE(Visible<CustInst>(), nullptr);
}

TEST_F(CustInstPageTest, AKeyThatCannotBeWrittenIsToldAndThePageStays) {
    // A folder in the file's place.
    std::filesystem::remove(temp.WindowsFolder() + "/pelmora.ini");
    // A directory in the file's place makes the key write fail. The message is lowercased so the
    // file name is found whatever its case, and Form2 is never loaded.
    std::filesystem::create_directories(temp.WindowsFolder() + "/pelmora.ini");
    CustInst& page = Open();
    page.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string text = platform::AsciiLowerCase(messages.Texts()[0]);
    EXPECT_NE(text.find("pelmora.ini"), std::string::npos);
    EXPECT_NE(Visible<CustInst>(), nullptr);
    EXPECT_EQ(Loaded<wizard::Form2>(), nullptr);
}

TEST_F(CustInstPageTest, EscapeGoesBackToTheWelcomePage) {
    CustInst& page = Open();
    // Escape unloads the page without ending the wizard, so endedWith stays false.
    QTest::keyClick(&page, Qt::Key_Escape);
    DeleteUnloaded();
    EXPECT_EQ(Loaded<CustInst>(), nullptr);
    EXPECT_FALSE(endedWith);
}

}  // namespace
