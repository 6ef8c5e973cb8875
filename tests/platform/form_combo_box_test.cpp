/*
 * Exercises FormComboBox, a combo box placed in twips that raises a Click signal and a Change
 * signal. Click follows each change of the selected index, whether it is set from code, set by
 * SetText matching an entry, or picked by the user. Change follows edits to the typed text of a
 * DropDownCombo. A sorted box inserts in case-insensitive order after any equal entries, and its
 * selection stays on the same entry as the indexes shift.
 */
#include "platform/forms/form_combo_box.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::FormComboBox;
using Style = platform::FormComboBox::Style;

// Counts the events a box raises.
struct Events {
    explicit Events(FormComboBox& box) {
        QObject::connect(&box, &FormComboBox::Click, [this] { ++clicks; });
        // Separate counters let each test tell a Click from a Change.
        QObject::connect(&box, &FormComboBox::Change, [this] { ++changes; });
    }
    int clicks = 0;
    int changes = 0;
};

std::vector<QString> Entries(const FormComboBox& box) {
    std::vector<QString> entries;
    for (int i = 0; i < box.ListCount(); ++i) entries.push_back(box.List(i));
    return entries;
}

TEST(FormComboBox, IsPlacedInTwipsAndAddingSelectsNothing) {
    QWidget form;
    for (const Style style : {Style::DropDownList, Style::DropDownCombo}) {
        FormComboBox box(&form, "FileTypes", 3720, 3900, 1935, 315, style);
        EXPECT_EQ(box.objectName(), "FileTypes");
        // At 15 twips per pixel, 3720, 3900, 1935 and 315 twips become 248, 260, 129 and 21
        // pixels.
        EXPECT_EQ(box.geometry(), QRect(248, 260, 129, 21));
        Events events(box);
        EXPECT_EQ(box.AddItem("(*.WAV;*.MID)"), 0);
        EXPECT_EQ(box.AddItem("(*.*)"), 1);
        EXPECT_EQ(box.ListIndex(), -1);
        EXPECT_EQ(box.Text(), "");
        EXPECT_EQ(events.clicks + events.changes, 0);
    }
}

TEST(FormComboBox, ASortedListKeepsItsOrderWithoutRegardToCaseAndTheSelectionFollows) {
    QWidget form;
    FormComboBox box(&form, "Combo1", 0, 0, 1500, 315, Style::DropDownList, true);
    box.AddItem("delta");
    // "delta" is selected before the later inserts, to show the selection follows that entry as
    // the sorted inserts move it from index 0 to 2.
    box.SetListIndex(0);
    EXPECT_EQ(box.AddItem("Beta"), 0);
    EXPECT_EQ(box.AddItem("alpha"), 0);
    // "Delta" equals "delta" without regard to case and goes after it, at index 3.
    EXPECT_EQ(box.AddItem("Delta"), 3) << "after the equal entry";
    EXPECT_EQ(Entries(box), (std::vector<QString>{"alpha", "Beta", "delta", "Delta"}));
    EXPECT_EQ(box.ListIndex(), 2);
    EXPECT_EQ(box.Text(), "delta");
    // Removing an entry above the selection moves the index from 2 to 1; removing the selected
    // entry itself leaves nothing selected.
    box.RemoveItem(0);
    EXPECT_EQ(box.ListIndex(), 1);
    box.RemoveItem(1);
    EXPECT_EQ(box.ListIndex(), -1);

    FormComboBox unsorted(&form, "Combo2", 0, 0, 1500, 315);
    unsorted.AddItem("b");
    EXPECT_EQ(unsorted.AddItem("a"), 1);
}

TEST(FormComboBox, ClickFollowsEveryNewIndexFromCodeAndEveryPickOfTheUser) {
    QWidget form;
    FormComboBox box(&form, "FileTypes", 0, 0, 2500, 315);
    box.AddItem("(*.BMP;*.GIF;*.JPG)");
    box.AddItem("Flash Projector Files:(*.exe)");
    Events events(box);
    std::vector<int> seen;
    QObject::connect(&box, &FormComboBox::Click, [&] { seen.push_back(box.ListIndex()); });

    // Setting the same index again raises no Click; 7 is past the end, so it deselects and raises
    // Click with index -1, and a DropDownList with nothing selected shows empty text.
    box.SetListIndex(0);
    box.SetListIndex(0);
    box.SetListIndex(1);
    box.SetListIndex(7);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(box.Text(), "");

    // SetText equal to an entry selects it and counts as a Click; text that matches no entry
    // leaves the selection alone.
    box.SetText("Flash Projector Files:(*.exe)");
    EXPECT_EQ(box.ListIndex(), 1);
    box.SetText("no such entry");
    EXPECT_EQ(box.ListIndex(), 1);

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(box.ListIndex(), 0);
    EXPECT_EQ(seen.back(), 0) << "the user's pick";
    // The five Clicks are SetListIndex 0, 1 and 7, the matching SetText and the Up key; there is
    // no Change, since a DropDownList has no typed text.
    EXPECT_EQ(events.clicks, 5);
    EXPECT_EQ(events.changes, 0);
}

TEST(FormComboBox, TypedTextRaisesChangeAndIsNoEntryUnlessItEqualsOne) {
    QWidget form;
    FormComboBox box(&form, "Combo1", 0, 0, 2500, 315, Style::DropDownCombo);
    box.AddItem("alpha");
    box.AddItem("beta");
    Events events(box);

    // Each typed character raises one Change.
    QTest::keyClicks(box.lineEdit(), "bet");
    EXPECT_EQ(events.changes, 3);
    EXPECT_EQ(box.Text(), "bet");
    EXPECT_EQ(box.ListIndex(), -1);
    EXPECT_EQ(box.ListCount(), 2) << "typing adds no entry";
    QTest::keyClick(box.lineEdit(), Qt::Key_A);
    // Typing the text to "beta" selects the equal entry, but the Click waits for Enter.
    EXPECT_EQ(box.ListIndex(), 1);
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.ListCount(), 2);
    EXPECT_EQ(events.clicks, 1) << "Enter picks the entry the text equals";
    box.AddItem("gamma");
    EXPECT_EQ(box.Text(), "beta") << "a new entry leaves the typed text";

    box.SetListIndex(0);
    EXPECT_EQ(box.Text(), "alpha");
    EXPECT_EQ(events.clicks, 2);
    EXPECT_EQ(events.changes, 4) << "an entry set from code is a Click";

    box.SetText("Alpha");
    EXPECT_EQ(events.changes, 5);
    EXPECT_EQ(box.ListIndex(), -1) << "entries match exactly";
    box.SetText("Alpha");
    EXPECT_EQ(events.changes, 5);
    // Deselecting when nothing is selected raises no Click, while going from 2 to -1 does and also
    // clears the text.
    box.SetListIndex(-1);
    EXPECT_EQ(events.clicks, 2) << "no entry was selected";
    box.SetListIndex(2);
    box.SetListIndex(-1);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(events.clicks, 4);
}

}  // namespace
