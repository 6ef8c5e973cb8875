#pragma once
// The window in which the user changes the screen-saver password.
#include <QDialog>

class QLineEdit;

namespace platform {

class ChangePasswordWindow : public QDialog {
    Q_OBJECT

public:
    explicit ChangePasswordWindow(QWidget* parent = nullptr);

private:
    void Confirm();

    QLineEdit* oldPassword_ = nullptr;  // only when a password is set
    QLineEdit* newPassword_ = nullptr;
    QLineEdit* confirmPassword_ = nullptr;
};

// The change-password window (old password when one is set, new, confirm). True when a new
// password was stored.
bool ChangeScreenSaverPassword();

}  // namespace platform
