#pragma once
// While a screen saver runs, its window holds the keyboard and the pointer, so that no other
// window of the desktop takes input until the saver ends. The grabs are the X server's: it lets
// them go by itself when the window leaves the screen or the program's connection ends, however
// the program ends.
#include <QPointer>

class QWidget;

namespace platform {

// Running: the window takes the keyboard and pointer as soon as it is on screen, and again when it
// comes back after being hidden. Off: it lets them go.
void SetScreenSaverRunning(QWidget* window, bool running);
bool ScreenSaverRunning(const QWidget* window);

// Lends a running saver's grabs to a window that opens over it (the server gives input to one
// window only), and gives them back when it goes. Nothing happens when the owner is not running.
class ScreenSaverGrabLoan {
public:
    ScreenSaverGrabLoan(QWidget* owner, QWidget* borrower);
    ~ScreenSaverGrabLoan();
    ScreenSaverGrabLoan(const ScreenSaverGrabLoan&) = delete;
    ScreenSaverGrabLoan& operator=(const ScreenSaverGrabLoan&) = delete;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> borrower_;
};

}  // namespace platform
