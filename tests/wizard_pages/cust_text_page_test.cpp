/*
 * Drives the page that edits the saver's name, its About lines and which of them go to the
 * Settings window and the links. Each test seeds the startup project record or the page's boxes,
 * clicks Next (Command1), Back (Command2) or Cancel, then checks the record read back by
 * SavedRecord, the recorded messages and which page is loaded or visible. After a click that
 * leaves the page, DeleteUnloaded runs before Loaded is asked, so a page that unloaded itself
 * reads as null. Refusals run as one parameterized suite, one Refusal per rejected input.
 */
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/cust_text_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/setup_web_links_page.h"
#include "wizard/pages/welcome_page.h"

#include <QPushButton>
#include <filesystem>

namespace {

using wizard::CustText;

// Places the startup home folder, where the record file GLOWMAR.lir is written, and the Windows
// folder inside the fixture's temporary folders, each path ending in a slash.
class CustTextPageTest : public testsupport::WizardFixture {
protected:
    CustTextPageTest() {
        state.startup.HomeDir = HomeFolder() + "/";
        state.startup.WindowsDir = temp.WindowsFolder() + "/";
    }

    // Shows the page through the navigation call and hands back the loaded instance; the
    // dereference assumes the show loaded it.
    CustText& Open() {
        wizard::ShowTextsPage(context);
        return *Loaded<CustText>();
    }
};

TEST_F(CustTextPageTest, LoadShowsTheRecordAndTheDefaultName) {
    saver::ProjectRecord& project = state.startup.Project;
    // A name of a single blank counts as no name, so the page fills in the default name checked
    // below.
    project.SaverName = " ";
    project.AboutLines[0] = "Line A";
    project.AboutLines[1] = "Line B";
    // The third line repeats the text of the first; with that text listed among the Settings
    // lines, both boxes come ticked, as the assertion on Check1[2] shows.
    project.AboutLines[2] = "Line A";
    project.SettingsLines[0] = "Line A";
    // Link flags match the boxes by position: flag 1 ticks Check2[1].
    project.LinkFlags[1] = 1;
    CustText& page = Open();
    EXPECT_EQ(page.Text1->text(), "Quintaro");
    EXPECT_EQ(page.Text2[1]->text(), "Line B");
    EXPECT_EQ(page.Check1[0]->Value(), 1);
    EXPECT_EQ(page.Check1[1]->Value(), 0);
    EXPECT_EQ(page.Check1[2]->Value(), 1);  // the same text as a ticked line
    EXPECT_EQ(page.Check2[1]->Value(), 1);
    EXPECT_TRUE(page.Check1[0]->isEnabled());
}

TEST_F(CustTextPageTest, NextPacksTheSettingsLinesAndSavesTheRecord) {
    CustText& page = Open();
    page.Text1->setText("My Saver");
    for (std::size_t i = 0; i < wizard::kTextLineCount; ++i) page.Text2[i]->setText(QString("line %1").arg(i + 1));
    for (std::size_t i : {1u, 3u, 5u, 7u, 9u}) page.Check1[i]->SetValue(1);
    page.Check2[4]->SetValue(1);
    page.Check2[6]->SetValue(1);
    page.Command1->click();
    DeleteUnloaded();

    EXPECT_TRUE(messages.Shown().empty());
    const saver::ProjectRecord saved = SavedRecord();
    EXPECT_EQ(saved.SaverName, "My Saver");
    EXPECT_EQ(saved.AboutLines[9], "line 10");
    EXPECT_EQ(saved.SettingsLines[0], "line 2");
    EXPECT_EQ(saved.SettingsLines[4], "line 10");
    EXPECT_EQ(saved.SettingsLines[5], "");
    EXPECT_EQ(saved.LinkFlags[4], 1);
    EXPECT_EQ(saved.LinkFlags[5], 0);
    EXPECT_EQ(saved.LinkCount, 2);
    EXPECT_EQ(Loaded<CustText>(), nullptr);
    EXPECT_NE(Visible<wizard::SetupWebLinks>(), nullptr);
}

// A line cut at the box's length ends on a whole character, never on half of one.
// The user's About line ends in a "?" in the friend's About window when its last emoji did not fit.
TEST_F(CustTextPageTest, AnAboutLineCutToTheBoxEndsOnAWholeCharacter) {
    const QString sunrise = QString::fromUtf8("\xF0\x9F\x8C\x85");  // two UTF-16 units
    CustText& page = Open();
    page.Text1->setText("My Saver");
    // 39 plain characters then one character of two UTF-16 units, so a cut after the 39th unit
    // must drop or keep the whole pair.
    page.Text2[0]->setText(QString(39, 'x') + sunrise);
    page.Command1->click();
    DeleteUnloaded();
    const std::string line = SavedRecord().AboutLines[0];
    // Either outcome passes, so the test pins down only that no lone half of the pair is written,
    // not where the box cuts.
    EXPECT_TRUE(line == std::string(39, 'x') || line == std::string(39, 'x') + sunrise.toStdString()) << line;
}

// One rejected input: the test name suffix, the name typed, how many Settings and link boxes to
// tick from index 0, and a piece the single message must contain.
struct Refusal {
    const char* name;
    const char* saverName;
    int settingsTicks;
    int linkTicks;
    const char* message;
};

// Lets gtest print a parameter as its case name instead of its raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class CustTextRefusalTest : public CustTextPageTest, public ::testing::WithParamInterface<Refusal> {};

// For every refusal: exactly one message holding the expected piece, no record file in the home
// folder, and the page still visible.
TEST_P(CustTextRefusalTest, StaysOnThePageAndSavesNothing) {
    CustText& page = Open();
    page.Text1->setText(GetParam().saverName);
    for (int i = 0; i < GetParam().settingsTicks; ++i) page.Check1[static_cast<std::size_t>(i)]->SetValue(1);
    for (int i = 0; i < GetParam().linkTicks; ++i) page.Check2[static_cast<std::size_t>(i)]->SetValue(1);
    page.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find(GetParam().message), std::string::npos) << messages.Texts()[0];
    EXPECT_FALSE(std::filesystem::exists(HomeFile("GLOWMAR.lir")));
    EXPECT_NE(Visible<CustText>(), nullptr);
}

// Blank-only names, names with a slash, a bracket, an equals sign or a tab, six Settings ticks
// against a limit of 5 and five link ticks against a limit of 4; the last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustTextRefusalTest,
    ::testing::Values(Refusal{"Empty", "", 0, 0, "Please Enter Screen Saver Name"},
                      Refusal{"OneBlank", " ", 0, 0, "Please Enter Screen Saver Name"},
                      Refusal{"OnlyBlanks", "   ", 0, 0, "Please Enter Screen Saver Name"},
                      Refusal{"Slash", "My/Saver", 0, 0, "can not hold"},
                      Refusal{"Bracket", "My[Saver]", 0, 0, "can not hold"},
                      Refusal{"Equals", "a=b", 0, 0, "can not hold"},
                      Refusal{"Control", "a\tb", 0, 0, "can not hold"},
                      Refusal{"SixSettingsLines", "Ok", 6, 0, "Settings Windows can only display 5 lines of text."},
                      Refusal{"FiveLinks", "Ok", 0, 5, "Only 4 Links can be specified."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustTextPageTest, TheNameIsStoredTrimmed) {
    CustText& page = Open();
    page.Text1->setText("  Holiday  ");
    page.Command1->click();
    EXPECT_EQ(SavedRecord().SaverName, "Holiday");
}

// The picture project's Settings lines stay for its road: the projector's shows none of them.
TEST_F(CustTextPageTest, ProjectorModeDisablesTheSettingsBoxes) {
    state.startup.Project.AboutLines[0] = "x";
    state.startup.Project.SettingsLines[0] = "x";
    // FlashMode -1 takes the projector road: the Settings boxes show clear and greyed although the
    // record holds a Settings line.
    state.settings.FlashMode = -1;
    CustText& page = Open();
    EXPECT_EQ(page.Label6->Caption(), "** Settings Window is not displayed for Flash Screen Savers.");
    EXPECT_EQ(page.Check1[0]->Value(), 0);
    EXPECT_FALSE(page.Check1[0]->isEnabled());
    page.Command1->click();
    // Saving from the greyed boxes keeps the record's Settings line instead of clearing it.
    EXPECT_EQ(SavedRecord().SettingsLines[0], "x");
    DeleteUnloaded();
    state.settings.FlashMode = 0;
    EXPECT_EQ(Open().Check1[0]->Value(), 1) << "back on the picture road the line shows ticked again";
}

// A folder sitting at the record's path makes the write fail; the message names the file and the
// page stays.
TEST_F(CustTextPageTest, AFailedSaveIsToldAndThePageStays) {
    std::filesystem::create_directories(HomeFile("GLOWMAR.lir"));  // a folder in the record's place
    CustText& page = Open();
    page.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("GLOWMAR.lir"), std::string::npos);
    EXPECT_NE(Visible<CustText>(), nullptr);
}

// The record is written to the file first, then the state and the box are edited; after Cancel the
// state's name is "Stored" again, so Cancel rereads the record file rather than only dropping the
// edits.
TEST_F(CustTextPageTest, CancelGoesBackToTheWelcomePageWithTheSavedName) {
    saver::ProjectRecord stored;
    stored.SaverName = "Stored";
    ASSERT_TRUE(wizard::SaveProjectRecord(stored, HomeFile("GLOWMAR.lir")));
    CustText& page = Open();
    state.startup.Project.SaverName = "Edited";
    page.Text1->setText("Edited");
    page.Cancel_butn->click();
    DeleteUnloaded();
    EXPECT_NE(Visible<wizard::Form1>(), nullptr);
    EXPECT_EQ(state.startup.Project.SaverName, "Stored");
}

// Back keeps what the page shows, as Next does: the lines come back when the page opens again.
TEST_F(CustTextPageTest, BackKeepsTheNameAndLinesItShows) {
    CustText& page = Open();
    page.Text1->setText("Holiday");
    page.Text2[2]->setText("Taken in August");
    page.Check1[2]->SetValue(1);
    // Back saves the record as Next does, which AboutLines[2] below confirms.
    page.Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(Loaded<CustText>(), nullptr);
    EXPECT_EQ(SavedRecord().AboutLines[2], "Taken in August");
    // Back leads to the Options form; unloading and deleting it leaves no page open, so the second
    // Open builds the texts page afresh from the saved state.
    context.forms.Unload(wizard::FormId::Options);
    DeleteUnloaded();

    CustText& again = Open();
    EXPECT_EQ(again.Text1->text(), "Holiday");
    EXPECT_EQ(again.Text2[2]->text(), "Taken in August");
    EXPECT_EQ(again.Check1[2]->Value(), 1);
}

}  // namespace
