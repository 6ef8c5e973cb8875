/*
 * A dialog sets the screen-saver password and whether ending the screen saver asks for it. The
 * old-password field exists only when a password was already set when the window was built.
 * Confirm checks the old password, that the two new entries match, that a required password is not
 * empty, and the length limit, in that order, each stopping with a warning. It then stores the
 * password and then the registry flag, and accepts only when both are stored.
 * ChangeScreenSaverPassword runs the dialog modally and reports whether it was accepted.
 */
#include "platform/forms/change_password_window.h"

#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/message_box.h"
#include "platform/forms/ok_cancel_buttons.h"
#include "platform/runtime/password_hash.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>
#include <string>

namespace platform {

namespace {

QLineEdit* PasswordField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumWidth(220);
    return field;
}

constexpr const char* kTitle = "Change Password";

// Said before saving: the hashing's own limit would only say that saving failed.
std::string LimitText() { return "A password has at most " + std::to_string(kMaxPasswordCharacters) + " characters."; }

// The field's text is converted to UTF-8 for the password functions.
std::string TextOf(const QLineEdit* field) { return field->text().toStdString(); }

void Warn(const char* text) { ShowMessage(text, MessageButtons::Ok, MessageIcon::Warning, kTitle); }

constexpr const char* kRequireValue = "ScreenSaveUsePassword";

// Only the exact text "1" counts as required; a missing key or any other value means not required.
bool PasswordRequired() {
    const std::optional<RegistryKey> key = RegistryKey::Open(kDesktopKeyPath);
    return key && key->QueryText(kRequireValue) == "1";
}

bool StorePasswordRequired(bool required) {
    std::optional<RegistryKey> key = RegistryKey::Open(kDesktopKeyPath);
    return key && key->SetText(kRequireValue, required ? "1" : "0");
}

}  // namespace

ChangePasswordWindow::ChangePasswordWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kTitle);
    // Not a saver's own password, which its settings window sets.
    auto* which = new QLabel("The screen saver password of this user, asked by every screen saver before it ends.", this);
    which->setObjectName("WhichPassword");
    which->setWordWrap(true);
    auto* fields = new QFormLayout;
    // Whether a password is set is read once here, so Confirm asks for the old password only if
    // one existed when the window opened.
    if (ScreenSaverPasswordIsSet()) {
        oldPassword_ = PasswordField("OldPassword", this);
        fields->addRow("Old password:", oldPassword_);
    }
    newPassword_ = PasswordField("NewPassword", this);
    confirmPassword_ = PasswordField("ConfirmPassword", this);
    fields->addRow("New password:", newPassword_);
    fields->addRow("Confirm new password:", confirmPassword_);
    auto* limit = new QLabel(QString::fromStdString(LimitText()), this);
    limit->setObjectName("PasswordLimit");
    fields->addRow(QString(), limit);
    requirePassword_ = new QCheckBox("Require this password to end the screen saver", this);
    requirePassword_->setObjectName("RequirePassword");
    requirePassword_->setChecked(PasswordRequired());

    // Confirm is the OK action here, and the window is accepted only from inside Confirm.
    QDialogButtonBox* buttons = OkCancelButtons(this, [this] { Confirm(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(which);
    layout->addLayout(fields);
    layout->addWidget(requirePassword_);
    layout->addWidget(buttons);
}

void ChangePasswordWindow::Confirm() {
    // A wrong old password is cleared so it can be typed again.
    if (oldPassword_ && !VerifyScreenSaverPassword(TextOf(oldPassword_))) {
        Warn("The old password is not correct.");
        oldPassword_->clear();
        oldPassword_->setFocus();
        return;
    }
    if (newPassword_->text() != confirmPassword_->text()) {
        Warn("The new passwords do not match.");
        newPassword_->clear();
        confirmPassword_->clear();
        newPassword_->setFocus();
        return;
    }
    // A required password that is not there could never end the screen saver.
    const bool required = requirePassword_->isChecked();
    // An empty new password is accepted only when the requirement box is unchecked.
    if (required && newPassword_->text().isEmpty()) {
        Warn("Type the password that ending the screen saver requires.");
        newPassword_->setFocus();
        return;
    }
    // toUcs4 counts code points, so a character outside the Basic Multilingual Plane counts once
    // rather than as two UTF-16 units.
    if (newPassword_->text().toUcs4().size() > kMaxPasswordCharacters) {
        Warn(LimitText().c_str());
        newPassword_->selectAll();
        newPassword_->setFocus();
        return;
    }
    // The password is stored before the requirement, so if storing the requirement fails, the new
    // password is already saved and the window stays open.
    if (!StoreScreenSaverPassword(TextOf(newPassword_))) {
        ShowMessage("The password could not be saved.", MessageButtons::Ok, MessageIcon::Critical, kTitle);
        return;
    }
    if (!StorePasswordRequired(required)) {
        ShowMessage("Whether the password is required could not be saved.", MessageButtons::Ok, MessageIcon::Critical, kTitle);
        return;
    }
    accept();
}

bool ChangeScreenSaverPassword() {
    ChangePasswordWindow window;
    return window.exec() == QDialog::Accepted;
}

}  // namespace platform
