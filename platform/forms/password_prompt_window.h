#pragma once
// The window that asks for the screen-saver password before a protected saver ends.
#include "platform/files/screen_saver_password.h"

#include <QDialog>
#include <string>

class QLineEdit;

namespace platform {

class PasswordPromptWindow : public QDialog {
    Q_OBJECT

public:
    // storedHash: the password it accepts, as stored when the asking program read it.
    explicit PasswordPromptWindow(QWidget* parent = nullptr, std::string storedHash = StoredScreenSaverPasswordHash());

private:
    void Confirm();

    QLineEdit* password_ = nullptr;
    std::string storedHash_;
};

// Asks modally over owner; true only when the typed password is the stored one. A wrong password
// or Cancel says nothing more and gives false; with no password stored nothing is accepted. A
// running saver gives the window its keyboard input while it is open. The caller holds its scheduled work
// meanwhile (EventScheduler::Hold).
bool AskScreenSaverPassword(QWidget* owner, const std::string& storedHash = StoredScreenSaverPasswordHash());

}  // namespace platform
