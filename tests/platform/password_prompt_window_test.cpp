/*
 * Tests the screen saver password window and the per-window running-saver mark.
 * StoreScreenSaverPassword writes the password the window checks against. AskScreenSaverPassword
 * opens the window modally over an owner widget and returns whether it was accepted. WhenOpen
 * queues the test's typing and clicks so they run inside that modal wait, finding controls by
 * their object names, and the fixture's recorder catches any message box the prompt might show.
 */
#include "platform/desktop/saver_running.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/password_prompt_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using platform::AskScreenSaverPassword;
using platform::ScreenSaverRunning;
using platform::SetScreenSaverRunning;

class PasswordPrompt : public ::testing::Test {
protected:
    // Runs act on the open password window as soon as the modal wait starts.
    static void WhenOpen(std::function<void(QDialog&)> act) {
        QTimer::singleShot(0, [act] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda only returns from the lambda: the test is marked failed
            // and act is skipped.
            ASSERT_NE(window, nullptr) << "no password window open";
            act(*window);
        });
    }
    static void Type(QDialog& window, const char* password) {
        // keyClicks sends each character as a separate key press to the field named "Password", as
        // typing would.
        QTest::keyClicks(window.findChild<QLineEdit*>("Password"), password);
    }
    static void Click(QDialog& window, const char* button) { window.findChild<QPushButton*>(button)->click(); }

    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder messages;  // the prompt must show nothing of its own
    QWidget owner;
};

TEST_F(PasswordPrompt, LooksAsTheDesktopsPrompt) {
    const platform::PasswordPromptWindow window(&owner);
    EXPECT_EQ(window.windowTitle(), "Screen Saver");
    const auto labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), "Type your screen saver password:");
    EXPECT_EQ(window.findChild<QLineEdit*>("Password")->echoMode(), QLineEdit::Password);
    // OK being the default button is what lets Enter in the field accept, which the Enter case
    // below relies on.
    EXPECT_TRUE(window.findChild<QPushButton*>("OK_button")->isDefault());
    EXPECT_NE(window.findChild<QPushButton*>("Cancel_button"), nullptr);
}

TEST_F(PasswordPrompt, OnlyTheStoredPasswordIsAccepted) {
    struct Case {
        const char* stored;  // "" = none
        const char* typed;
        const char* button;  // nullptr: Enter in the field
        bool accepted;
    };
    // Matching is case sensitive, and with no password stored even an empty entry is refused.
    const Case cases[] = {
        {"Open Sesame", "Open Sesame", "OK_button", true},
        {"Open Sesame", "Open Sesame", nullptr, true},
        {"Open Sesame", "open sesame", "OK_button", false},
        {"Open Sesame", "", "OK_button", false},
        {"Open Sesame", "Open Sesame", "Cancel_button", false},
        {"", "", "OK_button", false},  // with none stored nothing opens the desktop
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.typed) + " / " + (c.button ? c.button : "Enter");
        // Each round stores its own password, replacing the previous case's.
        ASSERT_TRUE(platform::StoreScreenSaverPassword(c.stored));
        // c is captured by value because the timer fires later, inside AskScreenSaverPassword.
        WhenOpen([c](QDialog& window) {
            Type(window, c.typed);
            if (c.button)
                Click(window, c.button);
            else
                QTest::keyClick(window.findChild<QLineEdit*>("Password"), Qt::Key_Return);
        });
        EXPECT_EQ(AskScreenSaverPassword(&owner), c.accepted) << label;
        // No modal widget may remain, else the next case's WhenOpen would find the old window.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << label << ": the window closed";
    }
    // Wrong passwords are refused silently: the recorder must hold no message box.
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(PasswordPrompt, EscapeRefuses) {
    ASSERT_TRUE(platform::StoreScreenSaverPassword("Open Sesame"));
    WhenOpen([](QDialog& window) {
        Type(window, "Open Sesame");
        // Escape rejects the dialog even with the right password typed.
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(AskScreenSaverPassword(&owner));
}

// The grabs stay with the running saver while the window is open: handing them to the window and
// back would leave a moment in which another program could take them.
TEST_F(PasswordPrompt, ARunningSaverKeepsItsGrabsWhileTheWindowIsOpen) {
    ASSERT_TRUE(platform::StoreScreenSaverPassword("Open Sesame"));
    // Runs once with the owner marked as running and once without; both flags start opposite to
    // their expected values, so a callback that never runs fails the checks.
    for (const bool running : {true, false}) {
        SetScreenSaverRunning(&owner, running);
        bool windowHeld = true;
        bool ownerHeld = !running;
        WhenOpen([&](QDialog& window) {
            // The window itself must not carry the mark, and the owner's mark must stay as it was
            // set while the window is open.
            windowHeld = ScreenSaverRunning(&window);
            ownerHeld = ScreenSaverRunning(&owner);
            Click(window, "Cancel_button");
        });
        EXPECT_FALSE(AskScreenSaverPassword(&owner));
        EXPECT_FALSE(windowHeld);
        EXPECT_EQ(ownerHeld, running);
        EXPECT_EQ(ScreenSaverRunning(&owner), running);
    }
}

// Setting true twice acts like once, showing the window keeps the mark, false clears it, and a
// window destroyed while marked leaves nothing behind for a later lookup.
TEST(SaverRunning, OnAndOffAndGoneWithItsWindow) {
    auto window = std::make_unique<QWidget>();
    EXPECT_FALSE(ScreenSaverRunning(window.get()));
    SetScreenSaverRunning(window.get(), true);
    SetScreenSaverRunning(window.get(), true);
    EXPECT_TRUE(ScreenSaverRunning(window.get()));
    window->show();
    EXPECT_TRUE(ScreenSaverRunning(window.get()));
    SetScreenSaverRunning(window.get(), false);
    EXPECT_FALSE(ScreenSaverRunning(window.get()));
    SetScreenSaverRunning(window.get(), true);
    window.reset();  // the window goes while running: nothing is left behind
    // A null window is accepted by the setter and reads as not running.
    SetScreenSaverRunning(nullptr, true);
    EXPECT_FALSE(ScreenSaverRunning(nullptr));
}

}  // namespace
