/*
 * Checks how the options dialog lays out and links the project's Settings lines in each variant,
 * then covers tab order, the Win3x case, maker lines, the windows its buttons open, the custom
 * variant's password frame and screenshots. Each test fills the lines through the fixture and
 * opens the dialog as start-up does. It inspects the widgets, then unloads and deletes the window,
 * so the next case builds a new one. Openings of addresses are checked through the fixture's
 * recorder, which keeps each opened address on its own line.
 */
#include "saver/dialogs/options_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/tab_order.h"
#include "saver/dialogs/about_window.h"
#include "saver/dialogs/int_update_window.h"
#include "saver/dialogs/sel_dir_window.h"
#include "saver/dialogs/set_passwd_window.h"
#include "saverlib/main_settings.h"
#include "saverlib/user_record.h"
#include "tests/dialogs/options_window_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

using dialogs::Options;
using dialogs::OptionsVariant;
using testsupport::ClickBox;
using testsupport::Lines;
using testsupport::OptionsWindow;

TEST_F(OptionsWindow, SettingsLinesAreStackedCentredAndLinkedAsTheVariantDrawsThem) {
    SetSettingsLine(0, "Cats & Dogs");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    SetSettingsLine(2, "Nowhere yet", "http://");
    struct Case {
        OptionsVariant variant;
        Qt::CursorShape linkPointer;
        int centreTwips;
    };
    // Each centre is a band's left edge plus half its width in twips; for the full variant 7095 +
    // 1935 / 2 is 7095 + 967 = 8062, because integer division drops the half.
    for (const Case& c : {Case{OptionsVariant::Options, Qt::PointingHandCursor, 7095 + 1935 / 2},
                          Case{OptionsVariant::OptionsNoEffects, Qt::ArrowCursor, 285 + 6255 / 2},
                          Case{OptionsVariant::CustomOptions, Qt::UpArrowCursor, 240 + 4575 / 2}}) {
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        const auto& lines = window->SettingsLines;
        EXPECT_EQ(lines[0]->text(), "Cats & Dogs");
        EXPECT_TRUE(lines[0]->font().bold());
        EXPECT_FALSE(IsStyledAsLink(lines[0]));
        EXPECT_TRUE(IsStyledAsLink(lines[1]));
        // The link pointer depends on the variant: a pointing hand in the full dialog, an arrow in
        // the no-effects one and an up arrow in the custom one.
        EXPECT_EQ(lines[1]->cursor().shape(), c.linkPointer);
        EXPECT_FALSE(IsStyledAsLink(lines[2])) << "an address of only http:// is no link";
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_TRUE(lines[k]->isVisible());
            // A line counts as centred when its middle lies within 15 twips of the band's centre;
            // k is streamed so that a failure names the line.
            EXPECT_LE(std::abs(lines[k]->LeftTwips() + lines[k]->WidthTwips() / 2 - c.centreTwips), 15) << k;
            // Stacked by the height of a line without caption.
            if (k > 0) {
                EXPECT_EQ(lines[k]->TopTwips(), lines[k - 1]->TopTwips() + lines[4]->HeightTwips() + 75) << k;
            }
        }
        // The click on the plain line must open nothing, while the click on the link opens its
        // address once per variant, so three copies are expected after the loop.
        QTest::mouseClick(lines[0], Qt::LeftButton);
        QTest::mouseClick(lines[1], Qt::LeftButton);
        // Unloading and deleting the window before the next pass makes Open build a fresh window
        // for the next variant.
        window->Unload();
        DeleteUnloaded();
    }
    // Openings can reach the recorder after the click returns, so the test waits for three address
    // lines' worth of text before comparing the whole record.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return opener.Opened().size() >= 3 * std::string("https://example.org/cats\n").size(); }));
    EXPECT_EQ(opener.Opened(), "https://example.org/cats\nhttps://example.org/cats\nhttps://example.org/cats\n");
}

// Lines as long as the wizard lets them be: each fits its band whole in a smaller size or cut
// with an ellipsis (the whole line its tooltip), and none is drawn over another control.
TEST_F(OptionsWindow, LongSettingsLinesFitTheirBandAndCoverNoControl) {
    const std::string wide(40, 'W');
    SetSettingsLine(0, "Sunny Beaches of the Mediterranean Sea");
    SetSettingsLine(1, "Sunny Beaches of the Mediterranean Sea", "https://example.org/sun");
    SetSettingsLine(2, wide);
    SetSettingsLine(3, "Short");
    SetSettingsLine(4, wide, "https://example.org/wide");
    struct Case {
        OptionsVariant variant;
        int roomLeft;
        int roomRight;
    };
    // roomLeft and roomRight bound each variant's band in twips, and every line must lie wholly
    // between them.
    for (const Case& c : {Case{OptionsVariant::Options, 6615, 9240}, Case{OptionsVariant::OptionsNoEffects, 285, 6540},
                          Case{OptionsVariant::CustomOptions, 240, 4815}}) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        std::vector<const QWidget*> others;
        // Only visible leaf widgets that are not labels are collected, so a line is checked
        // against the controls it could hide, not against containers around it or against other
        // lines.
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && !w->findChild<QWidget*>() && !qobject_cast<const platform::FormLabel*>(w)) others.push_back(w);
        for (const platform::FormLabel* line : window->SettingsLines) {
            const std::string whole = line->Caption().toStdString();
            SCOPED_TRACE(whole);
            EXPECT_GE(line->LeftTwips(), c.roomLeft);
            EXPECT_LE(line->LeftTwips() + line->WidthTwips(), c.roomRight);
            // Shrinking never goes below platform::kSmallestFittedPoints; past that size, the text
            // is cut instead.
            EXPECT_GE(line->font().pointSizeF(), platform::kSmallestFittedPoints);
            // Whatever size is chosen, the drawn text must fit inside the label's content width.
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
            // A line shown whole needs no tooltip, while a cut line must end in an ellipsis
            // character and carry its full caption as the tooltip.
            if (line->text().toStdString() == whole) {
                EXPECT_TRUE(line->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
                EXPECT_EQ(line->toolTip().toStdString(), whole);
            }
            // Both rectangles are mapped into window coordinates, so the overlap test holds
            // however deeply the other control is nested.
            const QRect drawn(line->mapTo(window, QPoint(0, 0)), line->size());
            for (const QWidget* other : others)
                EXPECT_FALSE(drawn.intersects(QRect(other->mapTo(window, QPoint(0, 0)), other->size())))
                    << other->objectName().toStdString();
        }
        EXPECT_EQ(window->SettingsLines[3]->text(), "Short");
        // A line that fits keeps the 8.25-point size, which shows that shrinking only applies to
        // lines that need it.
        EXPECT_EQ(window->SettingsLines[3]->font().pointSizeF(), 8.25) << "a line that fits keeps its size";
        window->Unload();
        DeleteUnloaded();
    }
}

// Only a link line becomes a tab stop, and it must sit right before the enlarge-image box; Space
// and Return each open its address without closing the dialog.
TEST_F(OptionsWindow, ALinkLineIsATabStopInItsPlaceAndOpensOnEnterOrSpace) {
    SetSettingsLine(0, "Cats & Dogs");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    const std::vector<QWidget*> stops = platform::TabStops(window);
    // at returns a widget's index in the tab order, or stops.size() when find reaches the end
    // because the widget is no stop.
    const auto at = [&stops](const QWidget* w) { return std::find(stops.begin(), stops.end(), w) - stops.begin(); };
    EXPECT_EQ(at(window->SettingsLines[0]), static_cast<std::ptrdiff_t>(stops.size())) << "a plain line is no stop";
    EXPECT_EQ(at(window->SettingsLines[1]) + 1, at(window->EnlargeImageCheck)) << "between the display frame and the boxes under it";
    window->SettingsLines[1]->setFocus(Qt::TabFocusReason);
    // Space and Return each open the link once, which gives the two recorded lines awaited below.
    QTest::keyClick(window->SettingsLines[1], Qt::Key_Space);
    QTest::keyClick(window->SettingsLines[1], Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return opener.Opened().size() >= 2 * std::string("https://example.org/cats\n").size(); }));
    EXPECT_EQ(opener.Opened(), "https://example.org/cats\nhttps://example.org/cats\n");
    EXPECT_TRUE(window->isVisible()) << "Enter on a link is not the default button";
}

// With OSVER=Win3X in the settings file, a line that has an address is drawn plain and keeps the
// arrow pointer.
TEST_F(OptionsWindow, Win3xStylesNoLink) {
    WriteSettings("[GLOWMAR]\nOSVER=Win3X\n");
    SetSettingsLine(0, "Visit our site", "https://example.org/cats");
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsStyledAsLink(window->SettingsLines[0]));
    EXPECT_EQ(window->SettingsLines[0]->cursor().shape(), Qt::ArrowCursor);
}

// With no MakerLine or MakerUrl keys, both maker labels stay hidden; once the keys exist, Label4
// shows the line, Label12 shows the address with a hand pointer, and a click on it opens the
// address.
TEST_F(OptionsWindow, MakerLinesComeFromTheSettingsAndTheAddressOpens) {
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Label4->isHidden());
    EXPECT_TRUE(window->Label12->isHidden());
    window->Unload();
    DeleteUnloaded();

    WriteSettings("[GLOWMAR]\nMakerLine=Made with R&D care\nMakerUrl=https://maker.example.net/\n");
    window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Label4->text(), "Made with R&D care");
    EXPECT_EQ(window->Label12->text(), "https://maker.example.net/");
    EXPECT_EQ(window->Label12->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window->Label12, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), "https://maker.example.net/\n");
}

// The dialog is not modal, and the three command buttons fill state.about, state.selDir and
// state.intUpdate; after Cancel and deletion, the About window is still held.
TEST_F(OptionsWindow, ButtonsOpenTheirWindowsWhichOutliveTheDialog) {
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isModal());
    QTest::mouseClick(window->Command4, Qt::LeftButton);
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_NE(state.about.Get(), nullptr);
    EXPECT_NE(state.selDir.Get(), nullptr);
    EXPECT_NE(state.intUpdate.Get(), nullptr);
    QTest::mouseClick(window->Cancel_button, Qt::LeftButton);
    DeleteUnloaded();
    // The QPointer becomes null only once the dialog object is deleted, which shows that Cancel
    // unloaded it.
    EXPECT_TRUE(window.isNull());
    EXPECT_NE(state.about.Get(), nullptr);
}

// The user record gets a password but no protection, so the custom dialog opens with the password
// button disabled until the protection box is ticked.
TEST_F(OptionsWindow, CustomOptionsShowsThePasswordFrameUnlessNt4) {
    saver::UserRecordState record;
    ASSERT_TRUE(saver::SetSaverPassword(record, "secret"));
    ASSERT_TRUE(saver::WriteUserRecord(record, saver.settings));
    QPointer<Options> window = Open(OptionsVariant::CustomOptions);
    ASSERT_TRUE(window);
    // The custom variant has its own size, OK caption and box captions, and it hides Frame1 and
    // Command3.
    EXPECT_EQ(window->size(), QSize(513, 295));
    EXPECT_EQ(window->OK_button->text(), "&OK");
    EXPECT_EQ(window->Check2[4]->text(), "Strips");
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_FALSE(window->Command3->isVisible());
    ASSERT_TRUE(window->SetProt->isVisible());
    EXPECT_FALSE(window->SetPass->isEnabled());
    ClickBox(window->SetProt);
    EXPECT_TRUE(window->SetPass->isEnabled());
    QTest::mouseClick(window->SetPass, Qt::LeftButton);
    EXPECT_NE(state.setPasswd.Get(), nullptr);
    // OK writes the user record, so reading it back shows the protection that the box switched on.
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    saver::UserRecordState read;
    saver::ReadUserRecord(read, saver.settings);
    EXPECT_EQ(read.PasswordProtect, 1);
    DeleteUnloaded();

    // With NT4_Flag=-1 the password frame is hidden and the protection box is disabled.
    WriteSettings("[GLOWMAR]\nNT4_Flag=-1\n");
    window = Open(OptionsVariant::CustomOptions);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Frame2->isHidden());
    EXPECT_FALSE(window->SetProt->isEnabled());
}

// Pictures of the full and no-effects variants are taken with maker lines, one sound file, long
// and linked Settings lines and three stored types.
TEST_F(OptionsWindow, PicturesOfBothVariants) {
    WriteSettings("[GLOWMAR]\nMakerLine=Screen saver engine\nMakerUrl=https://maker.example.net/\n"
                  "[csound]\nSoundFileCount= 1\n");
    // Lines as long as the wizard takes, one of wide letters; the focus on the display-time bar.
    SetSettingsLine(0, "Sunny Beaches of the Mediterranean Sea");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    SetSettingsLine(2, "Photos by Example Works & Friends of Art");
    SetSettingsLine(3, std::string(40, 'W'), "mailto:cats@example.org");
    SetSettingsLine(4, "Mail us", "mailto:cats@example.org");
    StoreTypes({2, 8, 21});
    for (const auto& [variant, name] : {std::pair{OptionsVariant::Options, "options"}, {OptionsVariant::OptionsNoEffects, "options_no_effects"}}) {
        QPointer<Options> window = Open(variant);
        ASSERT_TRUE(window);
        window->activateWindow();
        // Focus only takes hold in an active window, so the test waits for activation before
        // moving focus to the display-time bar.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->HScroll1_0->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(window->HScroll1_0->hasFocus());
        EXPECT_TRUE(test_support::SaveScreenshot(*window, name));
        window->Unload();
        DeleteUnloaded();
    }
}

}  // namespace
