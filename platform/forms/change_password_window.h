#pragma once
// The window in which the user changes the screen-saver password and says whether ending the
// screen saver asks for it (ScreenSaveUsePassword in the registry store).
#include <QDialog>

class QCheckBox;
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
    QCheckBox* requirePassword_ = nullptr;
};

// The change-password window (old password when one is set, new, confirm, whether it is
// required). True when a new password was stored.
bool ChangeScreenSaverPassword();

}  // namespace platform
