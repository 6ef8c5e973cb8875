/*
 * Builds a form whose controls are created out of screen order and checks that the keyboard
 * follows their positions. Tab goes by rows on the form and by columns inside a frame, and an
 * option group is one stop, at its selected button. Arrow keys move and select within the group,
 * and clashing access keys move to free letters. Focused, Press and TabRound send keys to
 * whichever widget has the focus and record the focus by object name.
 */
#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/form_window.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::FormButton;
using platform::FormCheckBox;
using platform::FormOptionButton;

// Controls made in an order that is not their order on the form.
class ScrambledForm : public platform::FormWindow {
public:
    // In twips, OK, Cancel, Create and Run stack at left 3300, Fast and Slow share Run's 1700 row,
    // and the frame's four boxes form two rows and two columns.
    ScrambledForm() : FormWindow("Scrambled", "Scrambled", 5000, 3500) {
        new FormButton(this, "Run", "&Run", 3300, 1700, 1095, 375);
        new platform::FormScrollBar(this, "Bar", Qt::Horizontal, 240, 2300, 2000, 255, 1, 10, 5);
        Cancel = new FormButton(this, "Cancel", "&Cancel", 3300, 720, 1095, 375);
        Slow = new FormOptionButton(this, "Slow", "&Slow", 1500, 1700, 1000, 255);
        Fast = new FormOptionButton(this, "Fast", "&Fast", 240, 1700, 1000, 255);
        auto* frame = new platform::FormFrame(this, "Frame1", "Frame", 240, 240, 2600, 1200);
        new FormCheckBox(frame, "Beta", "B&eta", 1300, 300, 1100, 255);
        new FormCheckBox(frame, "Gamma", "&Gamma", 120, 700, 1100, 255);
        new FormCheckBox(frame, "Alpha", "&Alpha", 120, 300, 1100, 255);
        new FormCheckBox(frame, "Delta", "&Delta", 1300, 700, 1100, 255);
        Create = new FormButton(this, "Create", "&Create", 3300, 1200, 1095, 375);
        new FormButton(this, "OK", "&OK", 3300, 240, 1095, 375);
    }

    FormButton* Cancel;
    FormButton* Create;
    FormOptionButton* Fast;
    FormOptionButton* Slow;
};

// An empty name when nothing has the focus, so a lost focus shows as "" in a recorded round.
std::string Focused(const QWidget& form) { return form.focusWidget() ? form.focusWidget()->objectName().toStdString() : ""; }

void Press(QWidget& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Falls back to the form itself when nothing has the focus, so the first key still arrives.
    QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, key, modifiers);
}

// Records presses names: the starting focus plus presses - 1 Tabs, so 11 presses cover 10 moves
// and end back at the start.
std::vector<std::string> TabRound(QWidget& form, Qt::KeyboardModifiers modifiers, int presses) {
    std::vector<std::string> visited{Focused(form)};
    for (int i = 1; i < presses; ++i) {
        Press(form, Qt::Key_Tab, modifiers);
        visited.push_back(Focused(form));
    }
    return visited;
}

TEST(FormKeyboard, TabFollowsRowsOfTheFormAndColumnsOfAFrameWithOneStopPerOptionGroup) {
    ScrambledForm form;
    form.show();
    // The frame (top 240, leftmost) starts the first row before OK, and its columns run down,
    // Alpha then Gamma, then Beta and Delta; row 1700 gives Fast and Run, with Slow skipped as
    // part of Fast's group, and the bar comes last.
    const std::vector<std::string> order{"Alpha", "Gamma", "Beta", "Delta", "OK", "Cancel", "Create", "Fast", "Run", "Bar", "Alpha"};
    EXPECT_EQ(TabRound(form, {}, 11), order);
    const std::vector<std::string> back{"Alpha", "Bar", "Run", "Fast", "Create"};
    // Shift+Tab walks the same cycle backwards from Alpha.
    EXPECT_EQ(TabRound(form, Qt::ShiftModifier, 5), back);

    // The group's stop is its selected button.
    form.Slow->SetValue(true);
    form.Cancel->setFocus();
    const std::vector<std::string> toGroup{"Cancel", "Create", "Slow", "Run"};
    EXPECT_EQ(TabRound(form, {}, 4), toGroup);
}

TEST(FormKeyboard, ArrowsMoveThroughAnOptionGroupSelectingAndRaisingClick) {
    ScrambledForm form;
    form.show();
    int clicks = 0;
    QObject::connect(form.Slow, &FormOptionButton::Click, [&clicks] { ++clicks; });
    form.Fast->setFocus();
    struct Step {
        Qt::Key key;
        const char* focused;
        bool slowSelected;
    };
    // Right and Up move to Slow, Down and Left back to Fast, wrapping within the two-button group
    // and selecting each button the focus reaches.
    const Step steps[] = {{Qt::Key_Right, "Slow", true}, {Qt::Key_Down, "Fast", false}, {Qt::Key_Up, "Slow", true}, {Qt::Key_Left, "Fast", false}};
    for (const Step& step : steps) {
        Press(form, step.key);
        EXPECT_EQ(Focused(form), step.focused) << int(step.key);
        EXPECT_EQ(form.Slow->Value(), step.slowSelected) << int(step.key);
        EXPECT_EQ(form.Fast->Value(), !step.slowSelected) << int(step.key);
    }
    // Slow's Click fires each time it becomes selected, twice.
    EXPECT_EQ(clicks, 2);
}

TEST(FormKeyboard, AClashingAccessKeyMovesToTheLaterCaptionsNextFreeLetter) {
    // "&Cancel" comes first; "Create" skips r (Run's own), e (Beta's) and a (Alpha's).
    ScrambledForm form;
    form.show();
    EXPECT_EQ(form.Cancel->text(), "&Cancel");
    EXPECT_EQ(form.Create->text(), "Crea&te");

    // Without Run, r is free.
    ScrambledForm withoutRun;
    // Run is removed before show, and that changes Create's letter, so the letters are settled no
    // earlier than show.
    delete withoutRun.findChild<FormButton*>("Run");
    withoutRun.show();
    EXPECT_EQ(withoutRun.Create->text(), "C&reate");
    EXPECT_EQ(withoutRun.Cancel->text(), "&Cancel");

    // A key the form keeps for itself is held before every caption.
    ScrambledForm reserving;
    reserving.ReserveAccessKeys("C");
    reserving.show();
    // With C reserved, Cancel takes a later letter: a belongs to Alpha, so it gets n.
    EXPECT_EQ(reserving.Cancel->text(), "Ca&ncel") << "a is Alpha's";
}

}  // namespace
