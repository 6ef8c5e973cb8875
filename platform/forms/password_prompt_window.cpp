#include "platform/forms/password_prompt_window.h"

#include "platform/desktop/saver_running.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/ok_cancel_buttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <utility>

namespace platform {

PasswordPromptWindow::PasswordPromptWindow(QWidget* parent, std::string storedHash)
    : QDialog(parent), storedHash_(std::move(storedHash)) {
    setWindowTitle("Screen Saver");
    password_ = new QLineEdit(this);
    password_->setObjectName("Password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumWidth(220);
    // A menu of its own would take the grabs and let them go when it closes.
    password_->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Type your screen saver password:", this));
    layout->addWidget(password_);
    layout->addWidget(OkCancelButtons(this, [this] { Confirm(); }));
    password_->setFocus();
}

void PasswordPromptWindow::Confirm() {
    const bool right = VerifyScreenSaverPassword(password_->text().toStdString(), storedHash_);
    password_->clear();  // the typed text stays in the window no longer than needed
    if (right)
        accept();
    else
        reject();
}

bool AskScreenSaverPassword(QWidget* owner, const std::string& storedHash) {
    PasswordPromptWindow window(owner, storedHash);
    const ScreenSaverInputLoan loan(owner, &window);
    return window.exec() == QDialog::Accepted;
}

}  // namespace platform
