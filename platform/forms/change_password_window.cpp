#include "platform/forms/change_password_window.h"

#include "platform/files/screen_saver_password.h"
#include "platform/forms/message_box.h"
#include "platform/forms/ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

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

std::string TextOf(const QLineEdit* field) { return field->text().toStdString(); }

void Warn(const char* text) { ShowMessage(text, MessageButtons::Ok, MessageIcon::Warning, kTitle); }

}  // namespace

ChangePasswordWindow::ChangePasswordWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kTitle);
    auto* fields = new QFormLayout;
    if (ScreenSaverPasswordIsSet()) {
        oldPassword_ = PasswordField("OldPassword", this);
        fields->addRow("Old password:", oldPassword_);
    }
    newPassword_ = PasswordField("NewPassword", this);
    confirmPassword_ = PasswordField("ConfirmPassword", this);
    fields->addRow("New password:", newPassword_);
    fields->addRow("Confirm new password:", confirmPassword_);

    QDialogButtonBox* buttons = OkCancelButtons(this, [this] { Confirm(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

void ChangePasswordWindow::Confirm() {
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
    if (!StoreScreenSaverPassword(TextOf(newPassword_))) {
        ShowMessage("The password could not be saved.", MessageButtons::Ok, MessageIcon::Critical, kTitle);
        return;
    }
    accept();
}

bool ChangeScreenSaverPassword() {
    ChangePasswordWindow window;
    return window.exec() == QDialog::Accepted;
}

}  // namespace platform
