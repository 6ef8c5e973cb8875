/*
 * Checks the screen saver password file and the window that changes it. The password is stored
 * only as a hash in a file only the user can read. Only the exact password verifies, an empty
 * password removes the file, and any missing, empty, damaged or huge file means no password is
 * set. The window tests fill in fields and press buttons as a user would. They read each message
 * box from a recorder and check what reached the password file and the ScreenSaveUsePassword
 * value. A last test runs the window modally through the public change call.
 */
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/change_password_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using platform::ScreenSaverPasswordIsSet;
using platform::StoreScreenSaverPassword;
using platform::VerifyScreenSaverPassword;

class ScreenSaverPassword : public ::testing::Test {
protected:
    // The file lies in the windows folder of the fixture's temporary folder.
    std::string PasswordFile() const { return temp.File("windows/scrsave.pwd"); }

    testsupport::TempFolder temp;
};

TEST_F(ScreenSaverPassword, StoredPasswordVerifiesOnlyItselfFromAFileOnlyTheUserReads) {
    ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
    EXPECT_TRUE(ScreenSaverPasswordIsSet());
    EXPECT_TRUE(VerifyScreenSaverPassword("Open Sesame"));
    // Case, a dropped letter, a trailing space and the empty string are all refused.
    for (const char* wrong : {"open sesame", "Open Sesam", "Open Sesame ", ""}) EXPECT_FALSE(VerifyScreenSaverPassword(wrong));

    struct stat info {};
    ASSERT_EQ(stat(PasswordFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const std::string stored = temp.Read("windows/scrsave.pwd");
    EXPECT_EQ(stored.find("Sesame"), std::string::npos);
    // The file holds a crypt-style hash with the "$y$" prefix, never the text itself.
    EXPECT_TRUE(stored.starts_with("$y$"));

    // Storing again replaces the hash, so the old password stops verifying.
    ASSERT_TRUE(StoreScreenSaverPassword("Second"));
    EXPECT_TRUE(VerifyScreenSaverPassword("Second"));
    EXPECT_FALSE(VerifyScreenSaverPassword("Open Sesame"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp.WindowsFolder())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"scrsave.pwd"}) << "no temporary file stays";
}

TEST_F(ScreenSaverPassword, EmptyPasswordRemovesTheFile) {
    ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
    EXPECT_TRUE(StoreScreenSaverPassword(""));
    EXPECT_FALSE(fs::exists(PasswordFile()));
    EXPECT_FALSE(ScreenSaverPasswordIsSet());
    // The empty password does not verify even once its file is gone.
    EXPECT_FALSE(VerifyScreenSaverPassword(""));
    EXPECT_TRUE(StoreScreenSaverPassword("")) << "nothing to remove is no failure";
}

TEST_F(ScreenSaverPassword, MissingEmptyOrDamagedFileMeansNoPassword) {
    ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
    const std::string whole = temp.Read("windows/scrsave.pwd");
    // The stored file ends in one newline; the hash without it is the base for the damaged
    // variants.
    const std::string hash = whole.substr(0, whole.size() - 1);
    const std::string damaged[] = {
        "",
        "\n",
        "Open Sesame\n",
        hash.substr(0, hash.size() - 3) + "\n",   // cut short
        hash.substr(0, hash.rfind('$')) + "\n",  // the salt without its hash
        hash + "$x\n",
        "$y$\n",
    };
    // Neither the real password nor the empty one verifies from any of these files.
    for (const std::string& bytes : damaged) {
        temp.Write("windows/scrsave.pwd", bytes);
        EXPECT_FALSE(ScreenSaverPasswordIsSet()) << bytes;
        EXPECT_FALSE(VerifyScreenSaverPassword("Open Sesame")) << bytes;
        EXPECT_FALSE(VerifyScreenSaverPassword("")) << bytes;
    }
    temp.Write("windows/scrsave.pwd", whole);
    // 40 << 30 is 42949672960 bytes; the hash at the start is intact, yet the password counts as
    // unset.
    fs::resize_file(PasswordFile(), 40ull << 30);  // a huge file is not read
    EXPECT_FALSE(ScreenSaverPasswordIsSet());
    fs::remove(PasswordFile());
    EXPECT_FALSE(ScreenSaverPasswordIsSet());
    EXPECT_FALSE(VerifyScreenSaverPassword(""));
}

// The change window shown (not run modally), filled in and confirmed as a user does.
class ChangePasswordWindow : public ScreenSaverPassword {
protected:
    // Returns null when the window has no field of that name, as with OldPassword when no password
    // is set.
    QLineEdit* Field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    // Each call replaces the previous window, so a loop gets a fresh one that reads the current
    // password state.
    void Open() {
        window = std::make_unique<platform::ChangePasswordWindow>();
        window->show();
    }
    void Confirm(const char* oldPassword, const char* newPassword, const char* confirmation) {
        // A null old password leaves that field alone, for windows that show none.
        if (oldPassword) Field("OldPassword")->setText(oldPassword);
        Field("NewPassword")->setText(newPassword);
        Field("ConfirmPassword")->setText(confirmation);
        // As a click with the mouse does, the button takes the focus from the fields.
        auto* ok = window->findChild<QPushButton*>("OK_button");
        ok->setFocus();
        ok->click();
    }

    // Records each message box request instead of showing it, so the tests can read its text,
    // title, buttons and icon.
    testsupport::MessageBoxRecorder messages;
    std::unique_ptr<platform::ChangePasswordWindow> window;
};

TEST_F(ChangePasswordWindow, WithNoPasswordSetTheNewOneIsStored) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Change Password");
    EXPECT_EQ(Field("OldPassword"), nullptr);
    for (const char* name : {"NewPassword", "ConfirmPassword"}) EXPECT_EQ(Field(name)->echoMode(), QLineEdit::Password) << name;
    // Being the default button, OK is what Enter presses.
    EXPECT_TRUE(window->findChild<QPushButton*>("OK_button")->isDefault());

    Confirm(nullptr, "Open Sesame", "Open Sesame");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(VerifyScreenSaverPassword("Open Sesame"));
}

TEST_F(ChangePasswordWindow, WithAPasswordSetTheRightOldOneAllowsTheChange) {
    // Each round stores "Open Sesame" again first, since the round before it replaced or removed
    // it.
    const std::pair<const char*, bool> cases[] = {{"Second", true}, {"", false}};  // an empty one removes it
    for (const auto& [newPassword, isSet] : cases) {
        ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
        Open();
        ASSERT_NE(Field("OldPassword"), nullptr);
        EXPECT_EQ(Field("OldPassword")->echoMode(), QLineEdit::Password);
        Confirm("Open Sesame", newPassword, newPassword);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_EQ(ScreenSaverPasswordIsSet(), isSet);
        EXPECT_TRUE(!isSet || VerifyScreenSaverPassword(newPassword));
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(ChangePasswordWindow, WrongOldPasswordOrMismatchKeepsTheWindowOpenAndStoresNothing) {
    struct Case {
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* message;
        const char* focused;
    };
    const Case cases[] = {
        {"open sesame", "Second", "Second", "The old password is not correct.", "OldPassword"},
        {"Open Sesame", "Second", "Secnod", "The new passwords do not match.", "NewPassword"},
    };
    ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
    for (const Case& c : cases) {
        // Counting first lets each round check for exactly one new message.
        const std::size_t before = messages.Shown().size();
        Open();
        Confirm(c.oldPassword, c.newPassword, c.confirmation);
        ASSERT_EQ(messages.Shown().size(), before + 1) << c.message;
        const platform::MessageRequest& shown = messages.Shown().back();
        EXPECT_EQ(shown.text, c.message);
        EXPECT_EQ(shown.title, "Change Password");
        EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(shown.icon, platform::MessageIcon::Warning);
        EXPECT_TRUE(window->isVisible()) << c.message;
        // The window moves the focus to the field at fault and empties it: the old one for a wrong
        // password, the new one for a mismatch.
        EXPECT_EQ(window->focusWidget(), Field(c.focused)) << c.message;
        EXPECT_EQ(Field(c.focused)->text(), "") << c.message;
        // The stored password is unchanged in both rounds.
        EXPECT_TRUE(VerifyScreenSaverPassword("Open Sesame"));
    }
}

TEST_F(ChangePasswordWindow, SaysItsLimitInCharactersAndRefusesALongerPasswordBeforeSaving) {
    Open();
    const auto* limit = window->findChild<QLabel*>("PasswordLimit");
    ASSERT_NE(limit, nullptr);
    // The limit counts characters. 127 faces, which are 254 UTF-16 units, are stored, while 128
    // 'a's and 128 faces are refused.
    EXPECT_EQ(limit->text(), "A password has at most 127 characters.");
    EXPECT_TRUE(test_support::SaveScreenshot(*window, "change_password"));
    struct Case {
        QString password;
        bool stored;
    };
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");  // 3 bytes
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, two UTF-16 units
    const Case cases[] = {
        {euro.repeated(171), false}, {QString(128, 'a'), false}, {face.repeated(128), false},
        {face.repeated(127), true},  {QString(127, 'a'), true},
    };
    for (const Case& c : cases) {
        // toUcs4 counts code points, so the trace shows the character count the limit is about.
        SCOPED_TRACE(c.password.left(4).toStdString() + " x" + std::to_string(c.password.toUcs4().size()));
        // Clearing the password first means the window shows no old field.
        ASSERT_TRUE(StoreScreenSaverPassword(""));
        const std::size_t before = messages.Shown().size();
        Open();
        Confirm(nullptr, c.password.toStdString().c_str(), c.password.toStdString().c_str());
        EXPECT_EQ(ScreenSaverPasswordIsSet(), c.stored);
        if (c.stored) {
            EXPECT_EQ(messages.Shown().size(), before);
            EXPECT_TRUE(VerifyScreenSaverPassword(c.password.toStdString()));
        } else {
            ASSERT_EQ(messages.Shown().size(), before + 1);
            EXPECT_EQ(messages.Shown().back().text, "A password has at most 127 characters.");
            EXPECT_TRUE(window->isVisible());
        }
    }
}

std::string RequireValue() {
    const auto key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // "no store" and "?" keep a store that cannot open and a missing value apart from real values.
    return key ? key->QueryText("ScreenSaveUsePassword").value_or("?") : "no store";
}

TEST_F(ChangePasswordWindow, TheRequireBoxShowsAndWritesScreenSaveUsePasswordOnceTheChangeIsAllowed) {
    struct Case {
        const char* storedBefore;
        bool check;
        const char* oldPassword;
        const char* newPassword;
        const char* storedAfter;
        const char* message;
    };
    // The value is written only when the change goes through. A wrong old password leaves it as it
    // was. A checked box with an empty new password is refused with a message, while an unchecked
    // box with one removes the password and writes "0".
    const Case cases[] = {
        {"0", true, "Open Sesame", "Second", "1", nullptr},
        {"1", false, "Open Sesame", "Second", "0", nullptr},
        {"0", true, "wrong", "Second", "0", "The old password is not correct."},
        {"0", true, "Open Sesame", "", "0", "Type the password that ending the screen saver requires."},
        {"1", false, "Open Sesame", "", "0", nullptr},  // no password, none required
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.storedBefore << " " << c.check << " " << c.oldPassword << "/" << c.newPassword);
        ASSERT_TRUE(StoreScreenSaverPassword("Open Sesame"));
        // Each round sets its own starting value, which the box then shows checked only for "1".
        ASSERT_TRUE(platform::RegistryKey::Open(platform::kDesktopKeyPath)->SetText("ScreenSaveUsePassword", c.storedBefore));
        const std::size_t before = messages.Shown().size();
        Open();
        auto* box = window->findChild<QCheckBox*>("RequirePassword");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Require this password to end the screen saver");
        EXPECT_EQ(box->isChecked(), std::string(c.storedBefore) == "1");
        EXPECT_TRUE(window->findChild<QLabel*>("WhichPassword")->text().contains("screen saver password of this user"));
        box->setChecked(c.check);
        Confirm(c.oldPassword, c.newPassword, c.newPassword);
        EXPECT_EQ(RequireValue(), c.storedAfter);
        if (c.message) {
            ASSERT_EQ(messages.Shown().size(), before + 1);
            EXPECT_EQ(messages.Shown().back().text, c.message);
            EXPECT_TRUE(VerifyScreenSaverPassword("Open Sesame"));
        } else {
            EXPECT_EQ(messages.Shown().size(), before);
            EXPECT_EQ(window->result(), QDialog::Accepted);
        }
    }
}

TEST_F(ChangePasswordWindow, CancelOrEscapeStoresNothing) {
    // The fixture starts with no password, so any stored one would come from this window.
    for (const bool escape : {false, true}) {
        Open();
        Field("NewPassword")->setText("Second");
        Field("ConfirmPassword")->setText("Second");
        if (escape)
            QTest::keyClick(window.get(), Qt::Key_Escape);
        else
            window->findChild<QPushButton*>("Cancel_button")->click();
        EXPECT_EQ(window->result(), QDialog::Rejected);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(ScreenSaverPasswordIsSet());
    }
}

TEST_F(ScreenSaverPassword, ChangeRunsTheWindowModallyAndTellsWhetherAPasswordWasStored) {
    // This fixture has no recorder of its own, so one is made here.
    testsupport::MessageBoxRecorder messages;  // a box on screen would wait for a user
    // Cancel runs first, so no password exists yet when OK runs and that window has no old field.
    for (const char* button : {"Cancel_button", "OK_button"}) {
        // The zero-delay timer fires once the modal loop is running, so the callback finds the
        // window and presses the button for it.
        QTimer::singleShot(0, [button] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) return;
            window->findChild<QLineEdit*>("NewPassword")->setText("Open Sesame");
            window->findChild<QLineEdit*>("ConfirmPassword")->setText("Open Sesame");
            window->findChild<QPushButton*>(button)->click();
        });
        const bool stored = std::string(button) == "OK_button";
        EXPECT_EQ(platform::ChangeScreenSaverPassword(), stored) << button;
        EXPECT_EQ(VerifyScreenSaverPassword("Open Sesame"), stored) << button;
    }
    EXPECT_TRUE(messages.Shown().empty());
}

}  // namespace
