/*
 * Tests the web-links page. Its rows come from the project's about lines whose link flags are set;
 * a site-name box and an address box drive two shortcut boxes. Each test fills
 * state.startup.Project before Open, so the page reads those values when shown. After Next
 * (Command1) or Back (Command2), SavedRecord reads the project record back and Visible or Loaded
 * shows which page followed. Refusals are parameterized: each case sets a name and an address,
 * clicks Next, and expects one message holding a phrase while the page stays visible.
 */
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_text_box.h"
#include "tests/wizard_pages/wizard_fixture.h"
#include "wizard/core/project_record_file.h"
#include "wizard/pages/cust_inst_page.h"
#include "wizard/pages/cust_text_page.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/setup_web_links_page.h"

#include <QLabel>
#include <QPushButton>
#include <filesystem>

namespace {

using wizard::SetupWebLinks;

class WebLinksPageTest : public testsupport::WizardFixture {
protected:
    // Only the home folder is set; the project record is written under it, and one test checks
    // GLOWMAR.lir there.
    WebLinksPageTest() { state.startup.HomeDir = HomeFolder() + "/"; }

    SetupWebLinks& Open() {
        wizard::ShowWebLinksPage(context);
        return *Loaded<SetupWebLinks>();
    }

    // A reference into the shared state, so what a test writes here before Open is what the page
    // reads.
    saver::ProjectRecord& project = state.startup.Project;
};

TEST_F(WebLinksPageTest, RowsShowTheLinkedLinesAndTheirAddresses) {
    project.AboutLines = {"plain", "Site", "http://a.example/x&y", "Mail", "HTTPS://Secure.example/", "", "", "", "", "", ""};
    for (std::size_t j : {1u, 2u, 3u, 4u}) project.LinkFlags[j] = 1;
    project.LinkUrls[1] = "https://site.example/";
    SetupWebLinks& page = Open();
    EXPECT_EQ(page.Label1[0]->text(), "Site");
    EXPECT_EQ(page.Text1[0]->text(), "https://site.example/");
    EXPECT_EQ(page.Label1[1]->text(), "http://a.example/x&y");
    EXPECT_EQ(page.Text1[1]->text(), "http://a.example/x&y");  // the line itself, one "&"
    EXPECT_EQ(page.Text1[2]->text(), "http://");
    EXPECT_EQ(page.Text1[3]->text(), "HTTPS://Secure.example/") << "a line of today's scheme is its own address too";
}

// Check1 is enabled and ticked only while the name box has text. Check2 is usable only while
// Check1 is ticked, and unticking Check1 clears Check2.
TEST_F(WebLinksPageTest, TheShortcutBoxesFollowTheNameAndEachOther) {
    SetupWebLinks& page = Open();
    EXPECT_FALSE(page.Check1->isEnabled());
    page.Text2->setText("My site");
    EXPECT_EQ(page.Check1->Value(), 1);
    EXPECT_TRUE(page.Check2->isEnabled());
    page.Check2->SetValue(1);
    page.Check1->SetValue(0);
    EXPECT_EQ(page.Check2->Value(), 0);
    EXPECT_FALSE(page.Check2->isEnabled());
    page.Text2->setText("");
    EXPECT_EQ(page.Check1->Value(), 0);
    EXPECT_FALSE(page.Check1->isEnabled());
}

TEST_F(WebLinksPageTest, NextStoresAddressesAndTheShortcut) {
    project.AboutLines[0] = "Home";
    project.AboutLines[1] = "Shop";
    project.LinkFlags[0] = project.LinkFlags[1] = 1;
    project.LinkUrls[1] = "http://kept.example/";
    SetupWebLinks& page = Open();
    page.Text1[0]->setText("https://home.example/");
    page.Text1[1]->setText("http://");  // left at the bare scheme: the stored address stays
    page.Text2->setText("Our site");
    page.Text3->setText("https://our.example/");
    // Check1 was ticked by typing the name, so both StartMenuLink and DesktopLink come out as 1.
    page.Check2->SetValue(1);
    page.Command1->click();
    DeleteUnloaded();

    ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
    const saver::ProjectRecord saved = SavedRecord();
    EXPECT_EQ(saved.LinkUrls[0], "https://home.example/");
    EXPECT_EQ(saved.LinkUrls[1], "http://kept.example/");
    EXPECT_EQ(saved.WebSiteName, "Our site");
    EXPECT_EQ(saved.WebSiteAddress, "https://our.example/");
    EXPECT_EQ(saved.StartMenuLink, 1);
    EXPECT_EQ(saved.DesktopLink, 1);
    EXPECT_NE(Visible<wizard::CustInst>(), nullptr);
}

// Only the box's own "http://" means "no change"; a box without an address removes the link's.
TEST_F(WebLinksPageTest, AnEmptiedAddressRemovesTheLinkAndAMailAddressIsTaken) {
    const struct {
        const char* box;
        const char* stored;
    } cases[] = {{"", ""}, {"   ", ""}, {"https://", ""}, {"http://", "http://old.example/"},
                 {"mailto:me@example.org", "mailto:me@example.org"}};
    // Each case resets row 0 to a stored address and unloads the CustInst page that Next opened,
    // so the next Open starts from the links page alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        project.AboutLines[0] = "Write to me";
        project.LinkFlags[0] = 1;
        project.LinkUrls[0] = "http://old.example/";
        SetupWebLinks& page = Open();
        page.Text1[0]->setText(c.box);
        page.Command1->click();
        DeleteUnloaded();
        ASSERT_TRUE(messages.Shown().empty()) << messages.Texts()[0];
        EXPECT_EQ(SavedRecord().LinkUrls[0], c.stored);
        Loaded<wizard::CustInst>()->Unload();
        DeleteUnloaded();
    }
}

// The name ticks Check1 by itself, yet a bare scheme stores no address and neither shortcut.
TEST_F(WebLinksPageTest, ABareSchemeAddressStoresNoShortcut) {
    for (const char* bare : {"http://", "https://"}) {
        SetupWebLinks& page = Open();
        page.Text2->setText("Named");
        page.Text3->setText(bare);
        page.Command1->click();
        DeleteUnloaded();
        const saver::ProjectRecord saved = SavedRecord();
        EXPECT_EQ(saved.WebSiteAddress, "") << bare;
        EXPECT_EQ(saved.StartMenuLink, 0) << bare;
        EXPECT_EQ(saved.DesktopLink, 0) << bare;
    }
}

// name labels the instance and its printout; message is a phrase the shown text must contain.
struct Refusal {
    const char* name;
    std::string siteName;
    std::string address;
    const char* message;
};

// Lets gtest print the case by its name instead of the struct's bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class WebLinksRefusalTest : public WebLinksPageTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WebLinksRefusalTest, StaysOnThePage) {
    SetupWebLinks& page = Open();
    page.Text2->setText(QString::fromStdString(GetParam().siteName));
    page.Text3->setText(QString::fromStdString(GetParam().address));
    page.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find(GetParam().message), std::string::npos) << messages.Texts()[0];
    EXPECT_NE(Visible<SetupWebLinks>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WebLinksRefusalTest,
    ::testing::Values(Refusal{"Comma", "a,b", "http://", "punctuation"},
                      Refusal{"Colon", "a:b", "http://", "punctuation"},
                      Refusal{"Quote", "a\"b", "http://", "punctuation"},
                      Refusal{"TooLong", std::string(53, 'n'), "http://", "Name is too long"},
                      Refusal{"AddressTooLong", "Site", "http://a.example/" + std::string(239, 'p'), "Address is too long"},
                      Refusal{"OtherScheme", "Site", "ftp://files.example/", "not a web address"},
                      Refusal{"MailAsSite", "Site", "mailto:me@example.org", "not a web address"},
                      Refusal{"NoHost", "Site", "http:///x", "not a web address"},
                      Refusal{"Blank", "Site", "http://a b.example/", "not a web address"},
                      Refusal{"QuoteInAddress", "Site", "http://a\"b.example/", "not a web address"}),
    [](const auto& info) { return std::string(info.param.name); });

// A row address with another scheme is refused before anything is saved, so no record file appears
// in the home folder.
TEST_F(WebLinksPageTest, ALinkRowMustHoldAWebAddress) {
    project.AboutLines[0] = "Home";
    project.LinkFlags[0] = 1;
    SetupWebLinks& page = Open();
    page.Text1[0]->setText("javascript:alert(1)");
    page.Command1->click();
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("not a web address"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(HomeFile("GLOWMAR.lir")));
}

// The name and the address each meet their own limit, not one shared between them.
TEST_F(WebLinksPageTest, ANameAndAnAddressAreEachMeasuredAlone) {
    // In the second pair the 15-character name and the 49-character address total 64 characters,
    // yet each is under its own limit and Next succeeds.
    for (const auto& [name, address] : {std::pair{QString(52, 'n'), QString("http://")},
                                        std::pair{QString(15, 'n'), "https://photos.example/" + QString(26, 'p')},
                                        std::pair{QString("Site"), "http://a.example/" + QString(238, 'p')}}) {
        SetupWebLinks& page = Open();
        page.Text2->setText(name);
        page.Text3->setText(address);
        page.Command1->click();
        EXPECT_TRUE(messages.Shown().empty()) << address.toStdString();
        EXPECT_EQ(Loaded<SetupWebLinks>(), nullptr);
        // Only unloaded when Next reached it, so a refused case still leaves the loop going to the
        // next pair.
        if (auto* next = Loaded<wizard::CustInst>()) next->Unload();
    }
}

// Back keeps what the page shows, as Next does.
TEST_F(WebLinksPageTest, BackKeepsTheSiteItShows) {
    // Back stores the record too, then shows the CustText page.
    SetupWebLinks& page = Open();
    page.Text2->setText("Photos");
    page.Text3->setText("https://photos.example/");
    page.Command2->click();
    DeleteUnloaded();
    EXPECT_EQ(SavedRecord().WebSiteAddress, "https://photos.example/");
    EXPECT_NE(Visible<wizard::CustText>(), nullptr);
}

}  // namespace
