/*
 * Tests the default settings page, whose effect boxes, display time and speed bars, image order
 * choices, first-image box and hidden-effects box are read from the wizard's settings file when it
 * opens and written by Next (OK_button) into both the saver's and the wizard's files before the
 * texts page is shown. Back (Command1) stores as Next does and shows the update page; Cancel
 * writes nothing. One test watches both folders with inotify to check the order of the writes.
 * Reopen unloads this page and the texts page so a second Open reads the files again.
 */
#include "wizard/pages/options_page.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/twips.h"
#include "tests/support/screenshot.h"
#include "tests/wizard_pages/settings_pages_fixture.h"
#include "wizard/pages/cust_text_page.h"
#include "wizard/pages/int_update_page.h"
#include "wizard/pages/navigation.h"

#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using wizard::Options;

class OptionsPage : public testsupport::SettingsPagesFixture {
protected:
    Options& Open() {
        wizard::ShowDefaultSettingsPage(context);
        Options* page = Visible<Options>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
    void Reopen() {
        if (Options* page = Loaded<Options>()) page->Unload();
        if (wizard::CustText* next = Loaded<wizard::CustText>()) next->Unload();
        DeleteUnloaded();
    }
    // A click on the box's mark, which a wide box's middle may miss.
    static void Click(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    static void ClickNext(Options& page) { QTest::mouseClick(page.OK_button, Qt::LeftButton); }
    // Builds the effect key with three digits: 5 gives "Se005" and 20 gives "Se020"; the padding
    // fits only numbers below 100.
    static std::string EffectKey(int i) { return "Se" + std::string(i < 10 ? "00" : "0") + std::to_string(i); }
};

TEST_F(OptionsPage, AFileWithoutEffectKeysOpensWithEveryEffectButAllAndNoneAndNextStoresThem) {
    Options& page = Open();
    EXPECT_EQ(page.windowTitle(), "Default Screen Saver Settings");
    EXPECT_EQ(page.size(), QSize(547, 332));
    EXPECT_EQ(page.Check2[4]->text(), "Strips");
    EXPECT_EQ(page.Check2[11]->text(), "Float Fill");
    EXPECT_EQ(page.Check2[19]->text(), "Raindrops");
    // Without effect keys every box is ticked except box 0 and box 17.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(page.Check2[static_cast<std::size_t>(i)]->Value(), i == 0 || i == 17 ? 0 : 1) << i;
    // "Hide Effects" at its design place, its caption whole inside the effects frame.
    EXPECT_EQ(page.HideEffects_CheckBox->pos(), QPoint(platform::TwipsToPixels(6240), platform::TwipsToPixels(1950)));
    // The box's natural width must end inside the effects frame's contents, so its caption is not
    // cut.
    EXPECT_LE(page.HideEffects_CheckBox->x() + page.HideEffects_CheckBox->sizeHint().width(), page.Frame6->contentsRect().right());
    EXPECT_LE(page.HideEffects_CheckBox->sizeHint().height(), page.HideEffects_CheckBox->height());
    EXPECT_TRUE(test_support::SaveScreenshot(page, "wizard_options"));
    ClickNext(page);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(Loaded<Options>(), nullptr);
    EXPECT_NE(Visible<wizard::CustText>(), nullptr);
    // With several effects chosen SeOption is 99; Se000 stays 0 and Se001 to Se024 are stored as
    // -1, more keys than the page has boxes.
    EXPECT_EQ(Stored("SeOption"), Both("99"));
    EXPECT_EQ(Stored("Se000"), Both("0"));
    for (int i = 1; i < 25; ++i) EXPECT_EQ(Stored(EffectKey(i).c_str()), Both("-1")) << i;
    // Defaults stored when the file has none: 8 for the delay, 5 for the speed, 1 for the order
    // and 0 for the hidden list.
    EXPECT_EQ(Stored("DelayOption"), Both("8"));
    EXPECT_EQ(Stored("DelayFactor"), Both("5"));
    EXPECT_EQ(Stored("ImgOrder"), Both("1"));
    EXPECT_EQ(Stored("HideEffectsList"), Both("0"));
}

// Each key goes to the saver's file, then the wizard's; the first-image choice the other way round.
TEST_F(OptionsPage, NextWritesTheFirstImageChoiceToTheWizardsFileFirst) {
    Options& page = Open();
    page.SkipTitle->SetValue(1);  // a write that changes both files
    // Non-blocking, so the read loop ends once the queued events are drained instead of waiting.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Both a move into place and a closed write count, since either may replace a file; the home
    // watch's descriptor tells the saver's file from the wizard's.
    const int home = ::inotify_add_watch(watch, HomeFolder().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    ASSERT_GE(::inotify_add_watch(watch, temp.WindowsFolder().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    ClickNext(page);
    // S: the saver's settings file was replaced by a write, W: the wizard's.
    std::string order;
    alignas(inotify_event) char events[16384];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len ? event->name : "";
            // Only the two settings files count; any other file written in those folders is
            // ignored.
            if (name == "GLOWMAR.INI" || name == "pelmora.ini") {
                order += event->wd == home ? 'S' : 'W';
            }
            // Each event is a fixed header followed by len bytes of name, so the next event starts
            // after both.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    // Delay, speed and order; then the first image; then effects, effect flags and the hidden list.
    EXPECT_EQ(order.substr(0, 8), "SWSWSWWS") << order;
}

TEST_F(OptionsPage, TheDisplayTimeShowsByLoadsMaskAndThenByTheBarsMask) {
    WriteWizardSettings("[pelmora]\r\nDelayOption= 8\r\nDelayFactor= 3\r\n");
    Options& page = Open();
    // The value shown on load has nine leading blanks; after the bar moves away and back to 8 it
    // has ten, so the bar's update formats differently from the load.
    EXPECT_EQ(page.DispTime[0]->text(), "         8");
    EXPECT_EQ(page.HScroll2->value(), 3);
    page.HScroll1[0]->setValue(9);
    page.HScroll1[0]->setValue(8);
    EXPECT_EQ(page.DispTime[0]->text(), "          8");
    page.HScroll1[0]->setValue(120);
    page.HScroll2->setValue(10);
    ClickNext(page);
    EXPECT_EQ(Stored("DelayOption"), Both("120"));
    EXPECT_EQ(Stored("DelayFactor"), Both("10"));
}

TEST_F(OptionsPage, RandomOrderGreysTheFirstImageBoxAndStoresItOff) {
    WriteWizardSettings("[pelmora]\r\nImgOrder= 1\r\nSkipTitleImage= 1\r\n");
    Options& page = Open();
    EXPECT_TRUE(page.Ord_Alpha_Opt->Value());
    EXPECT_EQ(page.SkipTitle->Value(), 1);
    EXPECT_TRUE(page.SkipTitle->isEnabled());
    // Random order greys the first-image box but leaves its tick; Next still stores ImgOrder 2 and
    // SkipTitleImage 0, and the page reopens with the box clear and grey.
    Click(page.Ord_Rand_Opt);
    EXPECT_FALSE(page.SkipTitle->isEnabled());
    ClickNext(page);
    EXPECT_EQ(Stored("ImgOrder"), Both("2"));
    EXPECT_EQ(Stored("SkipTitleImage"), Both("0")) << "the box still shows a tick";
    Reopen();

    Options& again = Open();
    EXPECT_TRUE(again.Ord_Rand_Opt->Value());
    EXPECT_EQ(again.SkipTitle->Value(), 0);
    EXPECT_FALSE(again.SkipTitle->isEnabled());
}

TEST_F(OptionsPage, StoredValuesOutsideTheBarsAreBroughtInsideAndTheWizardGoesOn) {
    // Each stored value lies outside its control: the delay 500 is shown as the bar's maximum 180,
    // the speed 0 as 1, and the flags 7 and -1 as ticks; no message appears and the wizard does
    // not end, as endedWith shows.
    WriteWizardSettings("[pelmora]\r\nDelayOption= 500\r\nDelayFactor= 0\r\nSkipTitleImage= 7\r\nHideEffectsList=-1\r\n");
    Options& page = Open();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_FALSE(endedWith.has_value());
    EXPECT_EQ(page.HScroll1[0]->value(), 180);
    EXPECT_EQ(page.DispTime[0]->text(), "         180");
    EXPECT_EQ(page.HScroll2->value(), 1);
    EXPECT_EQ(page.SkipTitle->Value(), 1);
    EXPECT_EQ(page.HideEffects_CheckBox->Value(), 1);
    ClickNext(page);
    EXPECT_EQ(Stored("DelayOption"), Both("180"));
    EXPECT_EQ(Stored("DelayFactor"), Both("1"));
    EXPECT_EQ(Stored("SkipTitleImage"), Both("1"));
    EXPECT_EQ(Stored("HideEffectsList"), Both("1"));
}

TEST_F(OptionsPage, OneEffectChosenIsItsTypeAndTheBoxesComeBackWidened) {
    Options& page = Open();
    Click(page.Check2[0]);  // None
    // Ticking box 0 clears every other box.
    for (int i = 1; i < 20; ++i) EXPECT_EQ(page.Check2[static_cast<std::size_t>(i)]->Value(), 0) << i;
    Click(page.Check2[14]);  // Zoom
    // Ticking an effect clears box 0 again.
    EXPECT_EQ(page.Check2[0]->Value(), 0);
    ClickNext(page);
    // With only box 14 ticked, SeOption is 21 and key Se020 is -1 while Se000 stays 0.
    EXPECT_EQ(Stored("SeOption"), Both("21"));
    EXPECT_EQ(Stored("Se020"), Both("-1"));
    EXPECT_EQ(Stored("Se000"), Both("0"));
    Reopen();

    Options& again = Open();
    // Reopened, only box 14 comes back ticked.
    EXPECT_EQ(again.Check2[14]->Value(), 1);
    EXPECT_EQ(again.Check2[0]->Value(), 0);
    EXPECT_EQ(again.Check2[1]->Value(), 0);
}

// Back keeps what the page shows, as Next does; Cancel writes nothing.
TEST_F(OptionsPage, BackKeepsWhatThePageShowsAndCancelWritesNothing) {
    Options& page = Open();
    page.HScroll1[0]->setValue(50);
    Click(page.Check2[0]);
    const int effect = page.Check2[0]->Value();
    // Command1 is Back here: it stores the bar value and the effect box, then shows the update
    // page.
    QTest::mouseClick(page.Command1, Qt::LeftButton);
    EXPECT_EQ(Loaded<Options>(), nullptr);
    EXPECT_NE(Visible<wizard::IntUpdate>(), nullptr);
    Loaded<wizard::IntUpdate>()->Unload();
    DeleteUnloaded();
    const std::string before = WizardSettingsText();

    Options& again = Open();
    EXPECT_EQ(again.HScroll1[0]->value(), 50);
    EXPECT_EQ(again.Check2[0]->Value(), effect);
    again.HScroll1[0]->setValue(40);
    // Cancel after a change leaves the wizard's file text exactly as before.
    QTest::mouseClick(again.Cancel_button, Qt::LeftButton);
    EXPECT_EQ(Loaded<Options>(), nullptr);
    EXPECT_EQ(WizardSettingsText(), before);
    
}

TEST_F(OptionsPage, AWriteThatDoesNotHoldIsToldAndThePageStays) {
    // With the saver's file unwritable, Next names it in one message, stays on the page and does
    // not load the texts page.
    BlockSaverSettings();
    Options& page = Open();
    ClickNext(page);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"The settings file " + HomeFile("GLOWMAR.INI") + " could not be written."});
    EXPECT_EQ(Visible<Options>(), &page);
    EXPECT_EQ(Loaded<wizard::CustText>(), nullptr);
}

}  // namespace
