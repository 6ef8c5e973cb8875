/*
 * Tests the page that turns the saver's updating from the Internet on or off and sets its address,
 * frequency and wait. WriteWizardSettings seeds the wizard's settings file before Open shows the
 * page; after Next (Command1) or Back (Command4), Stored and Both compare a key's value in the
 * saver's and the wizard's files. Next leads to the default settings page, Back to the folder
 * page, and Cancel (Command2) writes nothing. Reopen unloads this page and the settings page Next
 * opened, so each loop case starts from a fresh show.
 */
#include "wizard/pages/int_update_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_text_box.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/settings_pages_fixture.h"
#include "wizard/pages/navigation.h"
#include "wizard/pages/options_page.h"
#include "wizard/pages/sel_dir_page.h"

#include <QTest>

namespace {

using wizard::IntUpdate;

class IntUpdatePage : public testsupport::SettingsPagesFixture {
protected:
    // Records a failure when the page is not visible; the dereference then assumes it is.
    IntUpdate& Open() {
        wizard::ShowInternetUpdatePage(context);
        IntUpdate* page = Visible<IntUpdate>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    void Reopen() {
        if (IntUpdate* page = Loaded<IntUpdate>()) page->Unload();
        if (wizard::Options* next = Loaded<wizard::Options>()) next->Unload();
        DeleteUnloaded();
    }
    // A mouse click, so the button reacts as it would to a user.
    static void ClickNext(IntUpdate& page) { QTest::mouseClick(page.Command1, Qt::LeftButton); }
    static std::vector<QWidget*> Switched(IntUpdate& page) {
        // The controls the update box greys and ungreys: address, both frequency choices, the wait
        // field, its bar and the hide-address box.
        return {page.Text1, page.Option1, page.Option2, page.ExpPeriod[0], page.VScroll1, page.Check2};
    }
};

TEST_F(IntUpdatePage, LoadShowsTheWizardFileAndTheBoxSwitchesEveryControl) {
    WriteWizardSettings("[pelmora]\r\nIntUpdateFlag= 1\r\nIntUpdateLoc=https://example.org/pics/\r\nHideUpdateUrl= 1\r\n"
                        "IntUpdateFreq= 3\r\nIntUpdWait= 16\r\n");
    IntUpdate& page = Open();
    EXPECT_EQ(page.windowTitle(), "Updating screen saver files from Internet");
    EXPECT_EQ(page.size(), QSize(547, 332));
    EXPECT_EQ(page.Check1->Value(), 1);
    EXPECT_EQ(page.Check2->Value(), 1);
    EXPECT_EQ(page.Text1->text(), "https://example.org/pics/");
    EXPECT_TRUE(page.Option2->Value()) << "a frequency other than 1 selects the daily choice";
    EXPECT_EQ(page.ExpPeriod[0]->text(), "16");
    // 16 minutes put the bar at 14: the bar runs against the minutes, its minimum end meaning 30
    // and its maximum 1, as the next test shows.
    EXPECT_EQ(page.VScroll1->value(), 14);
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_int_update"));
    for (QWidget* control : Switched(page)) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    // One click clears the box and greys all six; a second ticks it and enables them again.
    QTest::mouseClick(page.Check1, Qt::LeftButton);
    for (QWidget* control : Switched(page)) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    QTest::mouseClick(page.Check1, Qt::LeftButton);
    for (QWidget* control : Switched(page)) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(IntUpdatePage, NextStoresTheSixKeysInBothFilesAndOpensTheDefaultSettings) {
    struct Case {
        bool checked;
        const char* address;
        const char* flag;
        const char* disable;
    };
    for (const Case& c : {Case{true, "https://example.org/pics/", "1", "0"}, Case{true, "http://", "0", "1"},
                          Case{true, "https://", "0", "1"}, Case{true, "", "0", "1"}, Case{false, "https://example.org/", "0", "1"}}) {
        SCOPED_TRACE(c.address);
        IntUpdate& page = Open();
        page.Check1->SetValue(c.checked ? 1 : 0);
        page.Check2->SetValue(1);
        page.Text1->setText(c.address);
        // The second frequency choice stores 2 and the bar's minimum end stores 30 minutes.
        page.Option2->SetValue(true);
        page.VScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
        ClickNext(page);
        EXPECT_TRUE(messages.Shown().empty());
        EXPECT_EQ(Loaded<IntUpdate>(), nullptr);
        EXPECT_NE(Visible<wizard::Options>(), nullptr);
        EXPECT_EQ(Stored("IntUpdateFlag"), Both(c.flag));
        EXPECT_EQ(Stored("DisableIntUpdate"), Both(c.disable));
        EXPECT_EQ(Stored("IntUpdateLoc"), Both(c.address));
        EXPECT_EQ(Stored("HideUpdateUrl"), Both("1")) << "stored also while the update is off";
        EXPECT_EQ(Stored("IntUpdateFreq"), Both("2"));
        EXPECT_EQ(Stored("IntUpdWait"), Both("30"));
        Reopen();
    }
}

TEST_F(IntUpdatePage, TheBarsEndsAndItsDesignValueAreTheMinutesStored) {
    struct Case {
        QAbstractSlider::SliderAction action;
        const char* shown;
    };
    // The stored 15 is shown when the bar is not moved; its ends give 30 and 1.
    for (const Case& c : {Case{QAbstractSlider::SliderNoAction, "15"}, Case{QAbstractSlider::SliderToMinimum, "30"},
                          Case{QAbstractSlider::SliderToMaximum, "1"}}) {
        SCOPED_TRACE(c.shown);
        WriteWizardSettings("[pelmora]\r\nIntUpdWait= 15\r\n");
        IntUpdate& page = Open();
        page.VScroll1->triggerAction(c.action);
        EXPECT_EQ(page.ExpPeriod[0]->text(), c.shown);
        ClickNext(page);
        EXPECT_EQ(Stored("IntUpdWait"), Both(c.shown));
        Reopen();
    }
}

TEST_F(IntUpdatePage, StoredValuesOutsideTheirRangesAreShownInsideThem) {
    struct Case {
        const char* stored;
        int check;
        const char* shown;
    };
    // Flags 99 and -4 tick both boxes while 0 leaves them clear; the wait is brought into 1 to 30,
    // so 99 shows 30 and both -4 and 0 show 1.
    for (const Case& c : {Case{"99", 1, "30"}, Case{"-4", 1, "1"}, Case{"0", 0, "1"}}) {
        SCOPED_TRACE(c.stored);
        WriteWizardSettings(std::string("[pelmora]\r\nIntUpdateFlag=") + c.stored + "\r\nHideUpdateUrl=" + c.stored +
                            "\r\nIntUpdWait=" + c.stored + "\r\n");
        IntUpdate& page = Open();
        EXPECT_EQ(page.Check1->Value(), c.check);
        EXPECT_EQ(page.Check2->Value(), c.check);
        EXPECT_EQ(page.Text1->isEnabled(), c.check == 1);
        EXPECT_EQ(page.ExpPeriod[0]->text(), c.shown);
        Reopen();
    }
    // Values out of range are corrected without a message.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(IntUpdatePage, AnAddressTheSaverCouldNotFetchIsRefusedWhileTheUpdateIsOn) {
    IntUpdate& page = Open();
    page.Check1->SetValue(1);
    // A blank inside the address is refused while the update is on; nothing is stored and the next
    // page is not loaded.
    page.Text1->setText("https://example.org/my pics/");
    ClickNext(page);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The update address must start with http:// or https:// and hold no blanks or quotes."});
    EXPECT_EQ(Visible<IntUpdate>(), &page);
    EXPECT_EQ(Loaded<wizard::Options>(), nullptr);
    EXPECT_EQ(Stored("IntUpdateLoc"), Both(""));
}

// Back keeps what the page shows, as Next does; Cancel writes nothing.
TEST_F(IntUpdatePage, BackKeepsWhatThePageShowsAndCancelWritesNothing) {
    IntUpdate& page = Open();
    page.Check1->SetValue(1);
    page.Text1->setText("https://example.net/");
    page.Option2->SetValue(true);
    // Back stores the page's values before showing the folder page, as the stored address below
    // confirms.
    QTest::mouseClick(page.Command4, Qt::LeftButton);
    EXPECT_EQ(Loaded<IntUpdate>(), nullptr);
    EXPECT_NE(Visible<wizard::SelDir>(), nullptr);
    Loaded<wizard::SelDir>()->Unload();
    DeleteUnloaded();
    EXPECT_EQ(Stored("IntUpdateLoc"), Both("https://example.net/"));
    // The file text is kept to prove that Cancel and a refused Back change nothing.
    const std::string before = WizardSettingsText();

    IntUpdate& again = Open();
    EXPECT_EQ(again.Check1->Value(), 1);
    EXPECT_EQ(again.Text1->text(), "https://example.net/");
    EXPECT_TRUE(again.Option2->Value());
    again.Check1->SetValue(0);
    QTest::mouseClick(again.Command2, Qt::LeftButton);
    EXPECT_EQ(Loaded<IntUpdate>(), nullptr);
    EXPECT_EQ(WizardSettingsText(), before);
    DeleteUnloaded();

    IntUpdate& bad = Open();
    // An ftp address is refused on Back as on Next: one message, the page stays, the file is
    // untouched.
    bad.Text1->setText("ftp://example.net/");
    QTest::mouseClick(bad.Command4, Qt::LeftButton);
    EXPECT_EQ(messages.Texts().size(), 1u) << "an address the saver cannot use is said before Back";
    EXPECT_EQ(Loaded<IntUpdate>(), &bad);
    EXPECT_EQ(WizardSettingsText(), before);
}

TEST_F(IntUpdatePage, AWriteThatDoesNotHoldIsToldAndThePageStays) {
    // Makes the saver's settings file unwritable, so Next's write fails and the message names that
    // file.
    BlockSaverSettings();
    IntUpdate& page = Open();
    ClickNext(page);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The settings file " + HomeFile("GLOWMAR.INI") + " could not be written."});
    EXPECT_EQ(Visible<IntUpdate>(), &page);
    EXPECT_EQ(Loaded<wizard::Options>(), nullptr);
}

}  // namespace
