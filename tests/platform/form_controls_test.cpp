/*
 * Drives the form controls through Qt events and their own setters to check when Click and Change
 * fire, how option buttons clear each other, how text boxes cut text to their length, how scroll
 * bars step, that each control that takes the focus shows it, and how FormWindow and FormInstance
 * handle Escape, unloading and deletion. Sizes and positions are in twips; controls made with new
 * belong to their Qt parents, and unloaded forms are destroyed by deferred deletion, which
 * RunDeletions flushes.
 */
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_combo_box.h"
#include "platform/forms/form_dir_list.h"
#include "platform/forms/form_drive_list.h"
#include "platform/forms/form_file_list.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_text_box.h"
#include "platform/forms/form_window.h"
#include "platform/forms/tab_order.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::FormCheckBox;
using platform::FormOptionButton;
using platform::FormWindow;

// Processes pending DeferredDelete events without running an event loop, so a test can see an
// unloaded form actually destroyed.
void RunDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(FormCheckBox, ValueFromCodeRaisesClickOnlyOnChangeAndHandlersMayCascade) {
    QWidget form;
    FormCheckBox first(&form, "Check1(0)", "First", 0, 0, 1200, 255);
    FormCheckBox second(&form, "Check1(1)", "Second", 0, 300, 1200, 255);
    std::vector<QString> clicks;
    // Checking the first unchecks the second from inside its own Click.
    QObject::connect(&first, &FormCheckBox::Click, [&] {
        clicks.push_back("first");
        // Setting second from inside first's Click raises second's Click before first's handler
        // returns, as the order of the recorded names shows.
        if (first.Value() == 1) second.SetValue(0);
    });
    QObject::connect(&second, &FormCheckBox::Click, [&] { clicks.push_back("second"); });

    // Click fires on each change made from code; setting first to 1 a second time changes nothing
    // and raises nothing.
    second.SetValue(1);
    first.SetValue(1);
    first.SetValue(1);
    EXPECT_EQ(clicks, (std::vector<QString>{"second", "first", "second"}));
    EXPECT_EQ(second.Value(), 0);

    clicks.clear();
    // A user click unchecks the box and raises one Click, with no cascade because the value is no
    // longer 1.
    QTest::mouseClick(&first, Qt::LeftButton);
    EXPECT_EQ(first.Value(), 0);
    EXPECT_EQ(clicks, std::vector<QString>{"first"});
}

TEST(FormCheckBox, AUserClickOnAGreyedBoxChecksIt) {
    QWidget form;
    FormCheckBox box(&form, "Check1", "Greyed", 0, 0, 1200, 255);
    // 2 is the greyed state; a user click moves it to checked (1), not unchecked.
    box.SetValue(2);
    EXPECT_EQ(box.Value(), 2);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(box.Value(), 1);
}

TEST(FormOptionButton, SelectingClearsTheContainersOthersAndCodeMayClearAll) {
    QWidget form;
    QWidget otherFrame(&form);
    FormOptionButton one(&form, "Option1", "One", 0, 0, 1200, 255);
    FormOptionButton two(&form, "Option2", "Two", 0, 300, 1200, 255);
    // elsewhere has a different parent, so its selection does not depend on one and two.
    FormOptionButton elsewhere(&otherFrame, "Option3", "Elsewhere", 0, 0, 1200, 255);
    int clicks = 0;
    QObject::connect(&two, &FormOptionButton::Click, [&] { ++clicks; });

    one.SetValue(true);
    elsewhere.SetValue(true);
    two.SetValue(true);
    EXPECT_FALSE(one.Value());
    EXPECT_TRUE(two.Value());
    EXPECT_TRUE(elsewhere.Value());
    // Only two's own selection is counted; selecting one earlier did not fire two's Click.
    EXPECT_EQ(clicks, 1);

    // A click on the selected button keeps it selected.
    QTest::mouseClick(&two, Qt::LeftButton);
    EXPECT_TRUE(two.Value());

    // Clearing from code can leave the group with no selection, which a click can then restore.
    two.SetValue(false);
    EXPECT_FALSE(one.Value() || two.Value());
    QTest::mouseClick(&one, Qt::LeftButton);
    EXPECT_TRUE(one.Value());
}

TEST(FormTextBox, APasswordBoxShowsItsCharacterAndSelectsAll) {
    platform::FormTextBox box(nullptr, "Text1", 0, 0, 1800, 285);
    box.SetPasswordChar('*');
    box.setText("secret");
    // displayText shows the password character once per character, while text() and the selection
    // keep the real value.
    EXPECT_EQ(box.displayText(), "******");
    box.SelectAllText();
    EXPECT_EQ(box.selectedText(), "secret");
}

// The box's length counts UTF-16 units: the half of a pair that a cut leaves, at the end or where
// the typing stops inside the text, is dropped and Change sees whole characters only.
TEST(FormTextBox, ACutAtTheBoxsLengthKeepsWholeCharacters) {
    const QString sunrise = QString::fromUtf8("\xF0\x9F\x8C\x85");
    platform::FormTextBox box(nullptr, "Text1", 0, 0, 1800, 285);
    box.setMaxLength(4);
    QStringList changes;
    QObject::connect(&box, &platform::FormTextBox::Change, [&] { changes << box.text(); });
    // With maxLength 4, "abc" plus sunrise overflows into the pair and keeps only "abc"; "ab" plus
    // sunrise fills the four units exactly.
    box.setText("abc" + sunrise);
    EXPECT_EQ(box.text(), "abc");
    box.setCursorPosition(1);
    // Only one unit is free, so the inserted pair would be cut to its first half, which is
    // dropped: nothing is inserted and the cursor stays at 1, yet Change still records "abc" a
    // second time.
    box.insert(sunrise);
    EXPECT_EQ(box.text(), "abc");
    EXPECT_EQ(box.cursorPosition(), 1);
    box.setText("ab" + sunrise);
    EXPECT_EQ(box.text(), "ab" + sunrise) << "a pair that fits stays";
    EXPECT_EQ(changes, (QStringList{"abc", "abc", "ab" + sunrise})) << changes.join('|').toStdString();
}

TEST(FormScrollBar, TakesTheFocusAndMovesByKeysAndTrackClicks) {
    struct Case {
        Qt::Key key;
        int value;
    };
    // Small change 1, large change a tenth of 2 to 180.
    const Case cases[] = {{Qt::Key_Right, 51}, {Qt::Key_Down, 51},     {Qt::Key_Left, 49}, {Qt::Key_Up, 49},
                          {Qt::Key_PageDown, 68}, {Qt::Key_PageUp, 32}, {Qt::Key_Home, 2},  {Qt::Key_End, 180}};
    // A fresh bar for each key, so every case starts from 50 and must raise exactly one Change.
    for (const Case& c : cases) {
        // Min 2, max 180, value 50: the large change is 178/10 rounded to 18, so PageDown gives 68
        // and PageUp 32, while Home and End go to the limits.
        platform::FormScrollBar bar(nullptr, "HScroll1", Qt::Horizontal, 0, 0, 1605, 255, 2, 180, 50);
        int changes = 0;
        QObject::connect(&bar, &platform::FormScrollBar::Change, [&changes] { ++changes; });
        bar.show();
        EXPECT_TRUE(bar.focusPolicy() & Qt::TabFocus);
        QTest::keyClick(&bar, c.key);
        EXPECT_EQ(bar.value(), c.value) << int(c.key);
        EXPECT_EQ(changes, 1);
    }

    platform::FormScrollBar bar(nullptr, "HScroll1", Qt::Horizontal, 0, 0, 1605, 255, 2, 180, 50);
    bar.show();
    // A click on the track to the right of the handle moves one large change, from 50 to 68.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 20, bar.height() / 2));
    EXPECT_EQ(bar.value(), 68);
    platform::FormScrollBar speed(nullptr, "HScroll2", Qt::Horizontal, 0, 0, 1605, 255, 1, 10, 5);
    // A range of 1 to 10 gives 9/10, which still becomes a page step of 1.
    EXPECT_EQ(speed.pageStep(), 1);
}

// Tab from a button to each kind of control that takes the focus changes how that control looks.
TEST(FormControls, EveryControlThatTakesTheFocusShowsIt) {
    FormWindow form("Focus", "Focus", 6000, 1500);
    auto* start = new platform::FormButton(&form, "Start", "&Start", 120, 120, 1095, 375);
    auto* link = new platform::FormLabel(&form, "Link", "example.org", 0, 0);
    // TakeFocusAsLink makes the label a tab stop, so it belongs among the controls that must show
    // their focus.
    link->TakeFocusAsLink();
    // A list without rows shows its focus too.
    testsupport::TempFolder empty;
    auto* files = new platform::FormFileList(&form, "Files", 0, 0, 1800, 1000);
    // An empty folder leaves the file list with no rows, so its focus must show without a current
    // item.
    ASSERT_TRUE(files->SetPath(empty.Path()));
    std::vector<QWidget*> controls{
        new platform::FormButton(&form, "Button", "&Button", 0, 0, 1095, 375),
        new FormCheckBox(&form, "Check", "Check", 0, 0, 1200, 255),
        new FormOptionButton(&form, "Option", "Option", 0, 0, 1200, 255),
        new platform::FormScrollBar(&form, "Bar", Qt::Horizontal, 0, 0, 1605, 255, 2, 180, 50),
        new platform::FormTextBox(&form, "Text", 0, 0, 1800, 285),
        new platform::FormComboBox(&form, "Combo", 0, 0, 1800, 315),
        new platform::FormDriveList(&form, "Drives", 0, 0, 1800, 315),
        new platform::FormDirList(&form, "Folders", 0, 0, 1800, 1000),
        files,
        link,
    };
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Only the control under test stays visible, so the next tab stop after start is that
        // control.
        for (QWidget* other : controls) other->setVisible(other == control);
        // Placed beside start, at 1500 by 120 twips, so the grab covers the same pixels before and
        // after the Tab.
        platform::MoveInTwips(control, 1500, 120);
        start->setFocus(Qt::OtherFocusReason);
        const QImage unfocused = control->grab().toImage();
        QTest::keyClick(start, Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus());
        // Comparing the control's own pixels unfocused and focused shows that the focus is
        // visible.
        EXPECT_NE(control->grab().toImage(), unfocused);
    }
}

TEST(FormLabel, ALinkIsATabStopThatEnterAndSpaceOpen) {
    FormWindow form("Links", "Links", 4000, 1500);
    auto* button = new platform::FormButton(&form, "Button", "&Button", 120, 120, 1095, 375);
    new platform::FormLabel(&form, "Plain", "plain text", 1500, 120);
    auto* link = new platform::FormLabel(&form, "Link", "example.org", 1500, 600);
    link->TakeFocusAsLink();
    int clicks = 0;
    QObject::connect(link, &platform::FormLabel::Clicked, [&clicks] { ++clicks; });
    form.show();
    // TabStops lists the button and the link, but not the plain label, which takes no focus.
    EXPECT_EQ(platform::TabStops(&form), (std::vector<QWidget*>{button, link}));
    link->setFocus(Qt::TabFocusReason);
    // Return, Enter and Space each open the link and A does not, giving three Clicked signals.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) QTest::keyClick(link, key);
    QTest::keyClick(link, Qt::Key_A);
    EXPECT_EQ(clicks, 3);
}

class CountingForm : public FormWindow {
public:
    // unloads is held by reference so the count outlives the form's deletion; unloadInLoad calls
    // Unload from the constructor, which makes the form unload while it is being loaded.
    explicit CountingForm(int& unloads, bool unloadInLoad = false)
        : FormWindow("CountingForm", "Counting", 3000, 2000), unloads_(unloads) {
        Cancel = new platform::FormButton(this, "Cancel", "&Cancel", 1500, 1200, 1095, 375);
        // SetCancelButton ties Escape to this button, so the key reaches Unload through the
        // button's clicked signal.
        SetCancelButton(Cancel);
        QObject::connect(Cancel, &QPushButton::clicked, this, [this] {
            ++cancels;
            Unload();
        });
        if (unloadInLoad) Unload();
    }

    platform::FormButton* Cancel = nullptr;
    int cancels = 0;

protected:
    void OnUnload() override { ++unloads_; }

private:
    int& unloads_;
};

TEST(FormWindow, EscapeClicksTheCancelButtonAndUnloadRunsOnceThenDeletes) {
    int unloads = 0;
    QPointer<CountingForm> form = new CountingForm(unloads);
    form->show();
    // 3000 by 2000 twips at 15 twips per pixel is 200 by 133 pixels, with the fraction dropped.
    EXPECT_EQ(form->size(), QSize(200, 133));
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(form->cancels, 1);
    EXPECT_TRUE(form->Unloaded());
    // A second Unload is allowed and does not run OnUnload again.
    form->Unload();
    EXPECT_EQ(unloads, 1);
    RunDeletions();
    // The form is still alive right after Unload and is gone only once the deferred deletions run.
    EXPECT_TRUE(form.isNull());
}

TEST(FormInstance, OneInstanceWhileLoadedAndAFreshOneAfterUnload) {
    int unloads = 0;
    platform::FormInstance<CountingForm> instance;
    // Show passes its arguments to CountingForm's constructor and returns the shown form.
    CountingForm* first = instance.Show(unloads);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(instance.Show(unloads), first);

    // Unloading through the instance drops its pointer at once, before the deferred deletion runs.
    instance.Unload();
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(unloads, 1);
    RunDeletions();

    // A form whose Load unloads it is never shown.
    EXPECT_EQ(instance.Show(unloads, true), nullptr);
    EXPECT_EQ(instance.Get(), nullptr);
    RunDeletions();
}

}  // namespace
