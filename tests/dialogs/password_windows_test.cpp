/*
 * Drives the saver's password dialogs with simulated keys, clicks and a virtual clock, then checks
 * what they leave behind: the quit flag, the user record, the pointer display count and the
 * recorded message boxes. The fixture stores a hashed password, switches protection on and opens
 * the check prompt through the shared dialog state, which each test then answers, waits out or
 * closes. Pointer counts are measured against the value taken when the fixture is built, so each
 * dialog shown is expected to add one and each close to take one away. Loops that reopen a window
 * call DeleteUnloaded between rounds, so the next Show builds a fresh window.
 */
#include "platform/desktop/pointer_display.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_text_box.h"
#include "platform/runtime/password_hash.h"
#include "saver/dialogs/chk_pass_window.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/dialogs/pass_msg_window.h"
#include "saver/dialogs/set_passwd_window.h"
#include "saver/dialogs/web_conn_window.h"
#include "saverlib/user_record.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/screenshot.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using dialogs::ChkPass;
using dialogs::SetPasswd;

// A saver in a fresh Windows folder, its dialogs on a virtual clock, message boxes recorded.
class PasswordWindows : public testsupport::DialogFixture {
protected:
    // An ASSERT inside this void helper only returns from the helper, so the calling test goes on.
    // Protection is switched on after the hash is stored, so the prompt has a password to check
    // against.
    void StorePassword(const std::string& password) {
        ASSERT_TRUE(saver::SetSaverPassword(saver.user, password));
        saver.user.PasswordProtect = 1;
    }

    // The prompt of a protected saver whose password is "Secret".
    ChkPass& OpenPrompt() {
        StorePassword("Secret");
        // The prompt is reached through state.chkPass rather than a return value, because
        // ShowPasswordCheck may also decide that no prompt is needed.
        dialogs::ShowPasswordCheck(context);
        ChkPass* prompt = state.chkPass.Get();
        EXPECT_NE(prompt, nullptr);
        return *prompt;
    }

    // Typing and then clicking OK takes the same route a user does, so the dialog's own comparison
    // and its follow-up windows run.
    static void Answer(ChkPass& prompt, const QString& entry) {
        QTest::keyClicks(prompt.Text1, entry);
        QTest::mouseClick(prompt.OkButton, Qt::LeftButton);
    }

    // The password the record file holds, checked as the saver checks it.
    bool FileHoldsPassword(const std::string& password) const {
        // The record is read back from the settings file instead of from saver.user, so a true
        // result proves the file was written. Comparing through the hash check means the test
        // never depends on the stored form.
        saver::UserRecordState stored;
        saver::ReadUserRecord(stored, saver.settings);
        return platform::PasswordMatchesHash(password, stored.SaverPassword);
    }

    // This is taken before any dialog in the test is shown, and it is the baseline for every
    // pointer-count expectation below.
    const int pointerCount = platform::CursorDisplayCount();
};

TEST_F(PasswordWindows, PromptRefusesOtherCaseThenTakesTheRightPasswordAndEndsTheShow) {
    // The update status window is opened first, so the end of the test can check that the right
    // password closes it along with the prompt.
    state.intUpdStatus.Show(context);
    ChkPass& prompt = OpenPrompt();
    EXPECT_EQ(prompt.windowTitle(), " Password Protection");
    EXPECT_TRUE(prompt.isModal());
    EXPECT_EQ(prompt.focusWidget(), prompt.Text1);
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount + 1);
    // A second request while the prompt is up must reuse it and must not show the pointer again;
    // the count stays at +1.
    dialogs::ShowPasswordCheck(context);
    EXPECT_EQ(state.chkPass.Get(), &prompt) << "a visible prompt only gets the focus";
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount + 1);

    QTest::keyClicks(prompt.Text1, "secret");
    // The entry is masked with one asterisk per character, so six characters give six.
    EXPECT_EQ(prompt.Text1->displayText(), "******");
    EXPECT_TRUE(test_support::SaveScreenshot(prompt, "chk_pass"));
    QTest::mouseClick(prompt.OkButton, Qt::LeftButton);
    dialogs::PassMsg* notice = state.passMsg.Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isModal());
    EXPECT_EQ(notice->windowTitle(), "Password Check");
    EXPECT_EQ(notice->Label1->text(), "Incorrect Password");
    EXPECT_TRUE(test_support::SaveScreenshot(*notice, "pass_msg"));
    // The notice shows the pointer once more on top of the prompt, making +2; QuitFlag 0 means the
    // show is still running.
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount + 2);
    EXPECT_EQ(saver.QuitFlag, 0);

    QTest::mouseClick(notice->Command1, Qt::LeftButton);
    EXPECT_EQ(state.passMsg.Get(), nullptr);
    // After the notice closes, the wrong entry is left selected, which is what lets Answer replace
    // it instead of appending to it.
    EXPECT_EQ(prompt.Text1->selectedText(), "secret");
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount + 1);

    Answer(prompt, "Secret");  // typing replaces the selected entry
    // A QuitFlag of -1 ends the show, and every window and pointer display is expected to be
    // undone.
    EXPECT_EQ(saver.QuitFlag, -1);
    EXPECT_EQ(state.chkPass.Get(), nullptr);
    EXPECT_EQ(state.intUpdStatus.Get(), nullptr);
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount);
}

// The 30 s count starts when the prompt loads, not at the last keystroke: 10 s plus 19999 ms keeps
// it open, and 1 ms more closes it. In the wrong-answer round the notice is still up at that
// moment and must close together with the prompt.
TEST_F(PasswordWindows, PromptLeftAloneCloses30sAfterItsLoadAndTheShowGoesOn) {
    for (const bool wrongAnswerFirst : {false, true}) {
        ChkPass& prompt = OpenPrompt();
        scheduler.RunFor(10s);
        if (wrongAnswerFirst) Answer(prompt, "wrong");
        EXPECT_EQ(state.passMsg.Get() != nullptr, wrongAnswerFirst);
        scheduler.RunFor(19999ms);
        EXPECT_NE(state.chkPass.Get(), nullptr) << wrongAnswerFirst;
        scheduler.RunFor(1ms);
        EXPECT_EQ(state.chkPass.Get(), nullptr) << wrongAnswerFirst;
        EXPECT_EQ(state.passMsg.Get(), nullptr) << wrongAnswerFirst;
        EXPECT_EQ(saver.QuitFlag, 0) << wrongAnswerFirst;
        EXPECT_EQ(platform::CursorDisplayCount(), pointerCount) << wrongAnswerFirst;
        DeleteUnloaded();
    }
}

TEST_F(PasswordWindows, PromptClosedByCancelOrAnAltKeyLeavesTheShowRunning) {
    struct Case {
        const char* how;
        int pointerAfter;  // an Alt key hides the pointer once more than the prompt showed it
    };
    for (const Case& c : {Case{"cancel", 0}, Case{"alt on OK", -1}, Case{"alt+x on Cancel", -1}}) {
        // The baseline is taken in each round, because the Alt cases end one lower than they
        // started, and a fixed baseline would drift from round to round.
        const int before = platform::CursorDisplayCount();
        ChkPass& prompt = OpenPrompt();
        const std::string how = c.how;
        if (how == "cancel")
            QTest::mouseClick(prompt.CancelButton, Qt::LeftButton);
        else if (how == "alt on OK")
            QTest::keyPress(prompt.OkButton, Qt::Key_Alt, Qt::AltModifier);
        else
            QTest::keyClick(prompt.CancelButton, Qt::Key_X, Qt::AltModifier);
        EXPECT_EQ(state.chkPass.Get(), nullptr) << c.how;
        EXPECT_EQ(saver.QuitFlag, 0) << c.how;
        EXPECT_EQ(platform::CursorDisplayCount(), before + c.pointerAfter) << c.how;
        DeleteUnloaded();
    }
}

TEST_F(PasswordWindows, NothingToAskEndsTheShowAtOnce) {
    struct Case {
        std::int16_t protect;
        std::int16_t quitFlag;
    };
    // Protection off (0), protection -1, and protection on with the show already ending all skip
    // the prompt. In every case the flag must end at -1.
    for (const Case& c : {Case{0, 0}, Case{-1, 0}, Case{1, -1}}) {
        saver.user.PasswordProtect = c.protect;
        saver.QuitFlag = c.quitFlag;
        dialogs::ShowPasswordCheck(context);
        EXPECT_EQ(saver.QuitFlag, -1) << c.protect;
        EXPECT_EQ(state.chkPass.Get(), nullptr) << c.protect;
    }
    // No dialog opened in any round, so the pointer count must not have moved.
    EXPECT_EQ(platform::CursorDisplayCount(), pointerCount);
}

TEST_F(PasswordWindows, PromptTakesTheTopmostStateFromTheShowUnlessTheUpdateRuns) {
    for (const std::int16_t running : {std::int16_t{0}, std::int16_t{-1}}) {
        // The show window has the topmost hint. The prompt must clear it unless UpdateRunning is
        // -1. The visibility check matters because changing a widget's window flags in Qt hides it
        // until it is shown again.
        QWidget show;
        show.setWindowFlag(Qt::WindowStaysOnTopHint);
        show.show();
        context.showWindow = &show;
        UpdateRunning = running;
        OpenPrompt();
        EXPECT_EQ(show.windowFlags().testFlag(Qt::WindowStaysOnTopHint), running == -1) << running;
        EXPECT_TRUE(show.isVisible()) << running;
        // Nothing answered the prompt, so it is unloaded here to let the next round open a new
        // one.
        state.chkPass.Unload();
        DeleteUnloaded();
    }
}

TEST_F(PasswordWindows, SetPasswdKeepsTheCurrentPasswordBoxOffWhenThereIsNone) {
    // With no stored password, the current-password label and box load disabled. After a password
    // is stored, a reopened window enables them and masks what is typed, so the window is unloaded
    // and shown again to pick up the new state.
    QPointer<SetPasswd> window = state.setPasswd.Show(context);
    EXPECT_EQ(window->windowTitle(), "Set Password ");
    EXPECT_FALSE(window->Label1->isEnabled());
    EXPECT_FALSE(window->Text1->isEnabled());
    EXPECT_TRUE(test_support::SaveScreenshot(*window, "set_passwd"));
    state.setPasswd.Unload();

    StorePassword("Secret");
    window = state.setPasswd.Show(context);
    EXPECT_TRUE(window->Label1->isEnabled());
    EXPECT_TRUE(window->Text1->isEnabled());
    QTest::keyClicks(window->Text1, "abc");
    EXPECT_EQ(window->Text1->displayText(), "***");
}

TEST_F(PasswordWindows, SetPasswdChecksTheCurrentPasswordTheVerificationAndTheLength) {
    struct Case {
        const char* current;  // stored before; "" for none
        const char* typed[3];
        const char* message;  // "" when the new password is accepted
        const char* left[3];  // the boxes afterwards
        int focus;            // the box with the focus afterwards, 1 to 3
    };
    // The bounds are inclusive: "abc" (3) and "abcdefgh" (8) are accepted, while "ab" (2) and
    // "abcdefghi" (9) are refused.
    const char* const length = "Password length must be between 3 and 8 characters";
    // When a check fails, the boxes it covers are cleared. A failed verification keeps a correct
    // current entry and puts the focus on box 2, while a wrong current password clears all three
    // boxes and puts the focus on box 1. The focus value of accepted rows is never read.
    const Case cases[] = {
        {"", {"", "abc", "abc"}, "", {}, 0},
        {"", {"", "abcdefgh", "abcdefgh"}, "", {}, 0},
        {"", {"", "ab", "ab"}, length, {"", "", ""}, 2},
        {"", {"", "abcdefghi", "abcdefghi"}, length, {"", "", ""}, 2},
        {"", {"", "abcd", "abce"}, "Failed Password Verification", {"", "", ""}, 2},
        {"Secret", {"Secret", "NewOne", "NewOne"}, "", {}, 0},
        {"Secret", {"Secret", "NewOne", "newone"}, "Failed Password Verification", {"Secret", "", ""}, 2},
        {"Secret", {"secret", "NewOne", "NewOne"}, "Your Entry does not match the current Password", {"", "", ""}, 1},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.current) + "/" + c.typed[1] + "/" + c.typed[2];
        // The record is reset each round, so a password accepted earlier does not become the
        // current one of the next round.
        saver.user = {};
        if (*c.current) StorePassword(c.current);
        // This snapshot lets failures prove the record is untouched and lets successes prove the
        // protection switch kept its value.
        const saver::UserRecordState before = saver.user;
        SetPasswd* window = state.setPasswd.Show(context);
        platform::FormTextBox* const boxes[] = {window->Text1, window->Text2, window->Text3};
        for (int i = 0; i < 3; ++i) QTest::keyClicks(boxes[i], c.typed[i]);
        // The message count is taken before the click, so only messages caused by this click are
        // counted.
        const std::size_t shown = messages.Texts().size();
        QTest::mouseClick(window->OKBUTN, Qt::LeftButton);

        if (*c.message == '\0') {
            EXPECT_EQ(messages.Texts().size(), shown) << what;
            EXPECT_EQ(state.setPasswd.Get(), nullptr) << what;
            EXPECT_TRUE(FileHoldsPassword(c.typed[1])) << what;
            // The upper-cased form of each accepted password differs from it, so a false result
            // here shows that the stored check is case sensitive.
            EXPECT_FALSE(FileHoldsPassword(QString(c.typed[1]).toUpper().toStdString())) << what;
            EXPECT_TRUE(platform::PasswordMatchesHash(c.typed[1], saver.user.SaverPassword)) << what;
            EXPECT_EQ(saver.user.PasswordProtect, before.PasswordProtect) << "setting a password does not switch it on";
        } else {
            ASSERT_EQ(messages.Texts().size(), shown + 1) << what;
            EXPECT_EQ(messages.Texts().back(), c.message) << what;
            EXPECT_EQ(state.setPasswd.Get(), window) << what;
            for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i]->text(), c.left[i]) << what << " box " << i + 1;
            EXPECT_EQ(window->focusWidget(), boxes[c.focus - 1]) << what;
            EXPECT_EQ(saver.user, before) << what;
            // A refused window stays open, so it is unloaded explicitly before the next round.
            state.setPasswd.Unload();
        }
        DeleteUnloaded();
    }
}

TEST_F(PasswordWindows, SetPasswdThatCannotWriteTheRecordSaysSoAndStaysOpen) {
    // Pointing the Windows folder into a folder that does not exist makes the record write fail.
    // The expectations require one message, the window still open, and no password taken into
    // memory.
    saver.settings.WindowsDir = temp.File("missing") + "/";
    SetPasswd* window = state.setPasswd.Show(context);
    QTest::keyClicks(window->Text2, "abcd");
    QTest::keyClicks(window->Text3, "abcd");
    QTest::mouseClick(window->OKBUTN, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error while writing user record"});
    EXPECT_EQ(state.setPasswd.Get(), window);
    EXPECT_TRUE(saver.user.SaverPassword.empty());
}

TEST_F(PasswordWindows, WebConnClosesItself2000msAfterItsLoad) {
    // The window is built directly rather than through the dialog state. The QPointer turns null
    // once DeleteUnloaded has deleted it, which is only after the full 2000 ms.
    QPointer<dialogs::WebConn> notice = new dialogs::WebConn(context);
    notice->show();
    EXPECT_EQ(notice->windowTitle(), "Connecting to website");
    EXPECT_TRUE(notice->Label1->text().isEmpty());
    scheduler.RunFor(1999ms);
    ASSERT_FALSE(notice.isNull());
    EXPECT_FALSE(notice->Unloaded());
    scheduler.RunFor(1ms);
    DeleteUnloaded();
    EXPECT_TRUE(notice.isNull());
}

}  // namespace
