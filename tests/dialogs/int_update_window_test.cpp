/*
 * Tests of the window for updating images from the internet. It loads the update flag, address,
 * frequency and wait from the saver's settings, which WebUpdateFixture fills and StoredKey reads
 * back from the settings file. The check box enables or disables the other controls. OK checks the
 * address, then writes four keys and leaves the rest of the file as it was; Cancel writes nothing.
 * The wait bar runs in reverse, minutes = 31 − bar value: bar 15 shows 16, bar 1 shows 30, and bar
 * 30 shows 1.
 */
#include "saver/dialogs/int_update_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_text_box.h"
#include "tests/dialogs/web_update_fixture.h"
#include "tests/support/screenshot.h"

#include <QTest>

namespace {

class IntUpdateWindow : public testsupport::WebUpdateFixture {
protected:
    // Show is expected to create and display the window; the test then works on it by reference.
    dialogs::IntUpdate& Open() {
        dialogs::IntUpdate* window = state.intUpdate.Show(context);
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The four keys OK writes, as read back (a number's leading blank is not part of the value).
    std::vector<std::string> StoredUpdateKeys() const {
        return {StoredKey("IntUpdateFlag"), StoredKey("IntUpdateLoc"), StoredKey("IntUpdateFreq"), StoredKey("IntUpdWait")};
    }

    // Command1 is the OK button.
    static void ClickOk(dialogs::IntUpdate& window) { QTest::mouseClick(window.Command1, Qt::LeftButton); }
};

TEST_F(IntUpdateWindow, LoadShowsTheSettingsAndTheBoxSwitchesTheControls) {
    saver.settings.IntUpdateFreq = 3;
    saver.settings.IntUpdWait = 16;
    dialogs::IntUpdate& window = Open();
    EXPECT_EQ(window.windowTitle(), "Update Images from Internet");
    EXPECT_EQ(window.size(), QSize(491, 384));
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.Check1->Value(), 1);
    EXPECT_EQ(window.Text1->text(), "https://example.org/pics/");
    EXPECT_FALSE(window.Option1->Value());
    EXPECT_TRUE(window.Option3->Value());
    EXPECT_EQ(window.ExpPeriod[0]->text(), "16");
    // 31 − 15 = 16 minutes.
    EXPECT_EQ(window.VScroll1->value(), 15);
    // The Update Now button exists but is hidden.
    EXPECT_TRUE(window.Command3->isHidden());
    EXPECT_TRUE(test_support::SaveScreenshot(window, "int_update"));

    // These six controls follow the check box.
    const std::vector<QWidget*> switched{window.Text1,   window.Option1,      window.Option2,
                                         window.Option3, window.ExpPeriod[0], window.VScroll1};
    for (QWidget* control : switched) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    QTest::mouseClick(window.Check1, Qt::LeftButton);
    EXPECT_EQ(window.Check1->Value(), 0);
    for (QWidget* control : switched) EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    QTest::mouseClick(window.Check1, Qt::LeftButton);
    for (QWidget* control : switched) EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
}

// Both 0 and an odd 5 show the box clear, so only 1 counts as on. The options stay enabled while
// the text, period and bar are disabled.
TEST_F(IntUpdateWindow, AnOffOrOddFlagShowsTheBoxClearAndTheDesignState) {
    for (const std::int16_t flag : {0, 5}) {
        SCOPED_TRACE(flag);
        saver.settings.IntUpdateFlag = flag;
        dialogs::IntUpdate& window = Open();
        EXPECT_EQ(window.Check1->Value(), 0);
        EXPECT_FALSE(window.Text1->isEnabled());
        EXPECT_TRUE(window.Option1->isEnabled());
        EXPECT_TRUE(window.Option3->isEnabled());
        EXPECT_TRUE(window.Option2->isEnabled());
        EXPECT_FALSE(window.ExpPeriod[0]->isEnabled());
        EXPECT_FALSE(window.VScroll1->isEnabled());
        window.Unload();
        DeleteUnloaded();
    }
}

// A mixed-case scheme with ? and & is accepted and stored exactly as typed. One step up on the bar
// lowers its value by one and adds a minute, here showing 3.
TEST_F(IntUpdateWindow, OkWritesTheFourKeysAndKeepsTheRestOfTheFile) {
    saver.settings.HideUpdateUrl = 0;
    dialogs::IntUpdate& window = Open();
    window.Text1->setText("HTTPS://Example.org/new?set=1&size=2");
    window.Option3->SetValue(true);
    window.VScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);  // the up arrow adds a minute
    EXPECT_EQ(window.ExpPeriod[0]->text(), "3");
    ClickOk(window);
    EXPECT_TRUE(window.Unloaded());
    EXPECT_EQ(StoredUpdateKeys(), (std::vector<std::string>{"1", "HTTPS://Example.org/new?set=1&size=2", "3", "3"}));
    EXPECT_EQ(saver.settings.IntUpdWait, 3);
    const std::string file = temp.Read("windows/GLOWMAR.INI");
    // rfind from position 0 checks that the file still begins with its comment and section line.
    EXPECT_EQ(file.rfind("; the saver's settings\n[GLOWMAR]\n", 0), 0u) << file;
    EXPECT_NE(file.find("DisableIntUpdate=0\n"), std::string::npos) << file;
    EXPECT_NE(file.find("HideUpdateUrl=0\n"), std::string::npos) << file;
    EXPECT_NE(file.find("IntUpdWait= 3\n"), std::string::npos) << file;
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(IntUpdateWindow, ACheckedBoxWithoutAnAddressStoresTheUpdateOff) {
    saver.settings.IntUpdateFlag = 0;
    saver.settings.IntUpdateLoc.clear();
    dialogs::IntUpdate& window = Open();
    EXPECT_EQ(window.Text1->text(), "http://");
    QTest::mouseClick(window.Check1, Qt::LeftButton);
    ASSERT_EQ(window.Check1->Value(), 1);
    ClickOk(window);
    EXPECT_EQ(StoredKey("IntUpdateFlag"), "0");
    EXPECT_EQ(StoredKey("IntUpdateLoc"), "http://");
}

// A scheme alone is no address, as on the wizard's page: stored with the update off, nothing said.
TEST_F(IntUpdateWindow, ABareSchemeIsNoAddress) {
    // Any case of the scheme, surrounding blanks, and blanks alone all count as no address. The
    // flag is stored off without a message, while the address is kept in memory exactly as typed.
    for (const char* address : {"https://", "HTTPS://", "Http://", " http:// ", "   "}) {
        SCOPED_TRACE(address);
        saver.settings.IntUpdateFlag = 1;
        dialogs::IntUpdate& window = Open();
        window.Text1->setText(address);
        ClickOk(window);
        EXPECT_TRUE(window.Unloaded());
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(StoredKey("IntUpdateFlag"), "0");
        EXPECT_EQ(saver.settings.IntUpdateLoc, address);
        DeleteUnloaded();
    }
}

TEST_F(IntUpdateWindow, AHiddenAddressIsNotShownAndOkStoresItUnchanged) {
    struct Case {
        std::string stored;
        std::string written;
    };
    for (const Case& c : {Case{"https://example.org/secret/", "https://example.org/secret/"}, Case{"", "http://"}}) {
        SCOPED_TRACE(c.stored);
        saver.settings.HideUpdateUrl = 1;
        saver.settings.IntUpdateLoc = c.stored;
        dialogs::IntUpdate& window = Open();
        EXPECT_TRUE(window.Text1->isHidden());
        EXPECT_TRUE(window.Label1->isHidden());
        ClickOk(window);
        EXPECT_TRUE(window.Unloaded());
        EXPECT_EQ(StoredKey("IntUpdateLoc"), c.written);
        DeleteUnloaded();
    }
}

// The daily choice the wizard stores shows as "Once every day.", and can be chosen here too.
TEST_F(IntUpdateWindow, TheDailyChoiceShowsAndOkKeepsIt) {
    // Frequency 2 selects Option2, and OK writes it back as 2.
    saver.settings.IntUpdateFreq = 2;
    dialogs::IntUpdate& window = Open();
    EXPECT_FALSE(window.Option1->Value());
    EXPECT_TRUE(window.Option2->Value());
    EXPECT_TRUE(window.Option2->isEnabled());
    EXPECT_FALSE(window.Option3->Value());
    ClickOk(window);
    EXPECT_EQ(StoredKey("IntUpdateFreq"), "2");
    DeleteUnloaded();

    // Choosing Option2 on a window loaded with frequency 1 stores 2.
    saver.settings.IntUpdateFreq = 1;
    dialogs::IntUpdate& again = Open();
    again.Option2->SetValue(true);
    ClickOk(again);
    EXPECT_EQ(StoredKey("IntUpdateFreq"), "2");
}

TEST_F(IntUpdateWindow, TheBarRunsFromThirtyMinutesAtTheTopToOneAtTheBottom) {
    // 16 minutes loads as bar 15, and OK stores 16 again without any change.
    saver.settings.IntUpdWait = 16;
    {
        dialogs::IntUpdate& window = Open();
        EXPECT_EQ(window.ExpPeriod[0]->text(), "16");
        ClickOk(window);
        EXPECT_EQ(StoredKey("IntUpdWait"), "16") << "the bar's design value 15 is 16 minutes";
        DeleteUnloaded();
    }
    struct End {
        QAbstractSlider::SliderAction action;
        const char* shown;
    };
    // The bar's minimum shows 30 minutes and its maximum shows 1.
    for (const End& end : {End{QAbstractSlider::SliderToMinimum, "30"}, End{QAbstractSlider::SliderToMaximum, "1"}}) {
        dialogs::IntUpdate& window = Open();
        window.VScroll1->triggerAction(end.action);
        EXPECT_EQ(window.ExpPeriod[0]->text(), end.shown);
        ClickOk(window);
        EXPECT_EQ(StoredKey("IntUpdWait"), end.shown);
        DeleteUnloaded();
    }
}

TEST_F(IntUpdateWindow, AStoredWaitOutsideTheBarIsShownAtItsNearerEnd) {
    struct Case {
        std::int16_t stored;
        const char* shown;
        int barValue;
    };
    // A stored wait outside 1 to 30 is shown at the nearer end: 0 and −4 show 1 minute at bar 30,
    // and 99 shows 30 at bar 1.
    for (const Case& c : {Case{0, "1", 30}, Case{-4, "1", 30}, Case{99, "30", 1}}) {
        SCOPED_TRACE(c.stored);
        saver.settings.IntUpdWait = c.stored;
        dialogs::IntUpdate& window = Open();
        EXPECT_EQ(window.ExpPeriod[0]->text(), c.shown);
        EXPECT_EQ(window.VScroll1->value(), c.barValue);
        window.Unload();
        DeleteUnloaded();
    }
}

// Every control is changed before Cancel, yet the file stays byte for byte the same and the
// settings in memory keep their loaded values.
TEST_F(IntUpdateWindow, CancelLeavesTheFileByteForByte) {
    const std::string before = temp.Read("windows/GLOWMAR.INI");
    dialogs::IntUpdate& window = Open();
    QTest::mouseClick(window.Check1, Qt::LeftButton);
    window.Text1->setText("https://example.net/other/");
    window.Option3->SetValue(true);
    window.VScroll1->triggerAction(QAbstractSlider::SliderToMinimum);
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    EXPECT_TRUE(window.Unloaded());
    EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"), before);
    EXPECT_EQ(saver.settings.IntUpdateLoc, "https://example.org/pics/");
    EXPECT_EQ(saver.settings.IntUpdateFlag, 1);
}

TEST_F(IntUpdateWindow, AnAddressTheProgramCouldNotTakeIsRefusedAndTheWindowStays) {
    const std::string before = temp.Read("windows/GLOWMAR.INI");
    std::size_t shown = 0;
    // Each address is refused: a non-web scheme, no scheme, a blank, a double quote, a single
    // quote, a tab, and a leading dash. Each refusal adds exactly one message and leaves the
    // window open, the file and the settings in memory unchanged.
    for (const char* address : {"ftp://example.org/pics/", "www.example.org/pics/", "http://example.org/my pics/",
                                "http://example.org/\"x\"", "https://example.org/it's", "http://example.org/\tx", "-o/tmp/x"}) {
        SCOPED_TRACE(address);
        dialogs::IntUpdate& window = Open();
        window.Text1->setText(address);
        ClickOk(window);
        EXPECT_FALSE(window.Unloaded());
        ASSERT_EQ(messages.Texts().size(), ++shown);
        EXPECT_EQ(messages.Texts().back(), "The update address must start with http:// or https:// and hold no blanks or quotes.");
        EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"), before);
        EXPECT_EQ(saver.settings.IntUpdateLoc, "https://example.org/pics/");
        // A refused window stays loaded, so it is unloaded here before the next address.
        window.Unload();
        DeleteUnloaded();
    }
}

// With only a bare scheme, the hidden button starts nothing. Once an address is set, it marks an
// update running and shows the status window, which the fixture's destructor later unloads.
TEST_F(IntUpdateWindow, TheHiddenUpdateNowButtonStartsARunOnlyWithAnAddress) {
    saver.settings.IntUpdateLoc = "http://";
    dialogs::IntUpdate& window = Open();
    window.Command3->click();
    EXPECT_EQ(UpdateRunning, 0);
    EXPECT_EQ(state.intUpdStatus.Get(), nullptr);

    saver.settings.IntUpdateLoc = "https://example.org/pics/";
    window.Command3->click();
    EXPECT_EQ(UpdateRunning, -1);
    ASSERT_NE(state.intUpdStatus.Get(), nullptr);
    EXPECT_TRUE(state.intUpdStatus.Get()->isVisible());
}

}  // namespace
