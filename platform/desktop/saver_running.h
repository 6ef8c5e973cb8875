#pragma once
// While a screen saver runs, the program holds the keyboard and the pointer, so that no other
// program takes input until the saver ends, and its window stays over every other program's. The
// grabs are the X server's: it lets them go by itself when the program's connection ends, however
// the program ends. They are held on the screen itself, not on a window of the saver's, so that
// no window of the saver's that opens, closes or is made anew lets them go for a moment.
#include <QPointer>
#include <cstdint>

class QWidget;

namespace platform {

// Running: the program takes the keyboard and pointer at once, tries again every 100 ms while
// another program holds them (saying so on standard error), and keeps window over other
// programs' windows. Off: it lets them go.
void SetScreenSaverRunning(QWidget* window, bool running);
// The running saver's grabs stay when it is switched off, until the program's connection ends: a
// locked saver ended from outside lets nothing go while its process lives.
void HoldScreenSaverGrabsToTheEnd(QWidget* window);
bool ScreenSaverRunning(const QWidget* window);
// The window of the saver that runs; nothing when none does.
QWidget* RunningScreenSaverWindow();
// Another program's window that the running saver shows over itself (its projector's) stays
// there; nothing happens when no saver runs.
void KeepOverScreenSaver(std::uint64_t window);

// Gives a window that opens over a running saver the keyboard's input (the grabs stay where they
// are), and gives it back when it goes. A key that reaches the saver from outside its focus
// meanwhile (another program took the focus) goes to the window, which gets the focus back.
// Nothing happens when the owner is not running.
class ScreenSaverInputLoan {
public:
    ScreenSaverInputLoan(QWidget* owner, QWidget* borrower);
    ~ScreenSaverInputLoan();
    ScreenSaverInputLoan(const ScreenSaverInputLoan&) = delete;
    ScreenSaverInputLoan& operator=(const ScreenSaverInputLoan&) = delete;

private:
    QPointer<QWidget> owner_;
    QPointer<QWidget> borrower_;
    QPointer<QObject> focusGiver_;
};

}  // namespace platform
