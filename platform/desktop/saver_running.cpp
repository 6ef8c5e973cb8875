#include "platform/desktop/saver_running.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

constexpr const char* kKeeperName = "screen_saver_grabs";

// Holds the grabs for its window while it lives. The window's own grabs are used rather than
// the widget grabs, which would also route every event to the one widget and so starve the
// window's controls (the frame, the password field and buttons).
class GrabKeeper final : public QObject {
public:
    explicit GrabKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(kKeeperName);
        window_->installEventFilter(this);
        WatchWindowHandle();
        TryGrab();
    }

    // Goes with its window too; a window already gone has lost its grabs with it.
    ~GrabKeeper() override {
        if (!watchedHandle_) return;
        if (keyboard_) watchedHandle_->setKeyboardGrabEnabled(false);
        if (mouse_) watchedHandle_->setMouseGrabEnabled(false);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                WatchWindowHandle();
                TryGrab();
                break;
            case QEvent::WinIdChange:  // a new window on the server holds nothing yet
                keyboard_ = mouse_ = false;
                WatchWindowHandle();
                break;
            case QEvent::Hide: keyboard_ = mouse_ = false; break;  // the server let them go
            case QEvent::Expose:
            case QEvent::WindowActivate: TryGrab(); break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A window is on screen only once the server has shown it; only then can it grab.
    void WatchWindowHandle() {
        QWindow* handle = window_->windowHandle();
        if (!handle || handle == watchedHandle_) return;
        handle->installEventFilter(this);
        watchedHandle_ = handle;
    }

    void TryGrab() {
        if (!watchedHandle_ || !watchedHandle_->isExposed()) return;
        if (!keyboard_) keyboard_ = watchedHandle_->setKeyboardGrabEnabled(true);
        if (!mouse_) mouse_ = watchedHandle_->setMouseGrabEnabled(true);
    }

    QWidget* window_;
    QPointer<QWindow> watchedHandle_;
    bool keyboard_ = false;
    bool mouse_ = false;
};

GrabKeeper* KeeperOf(const QWidget* window) {
    if (!window) return nullptr;
    return dynamic_cast<GrabKeeper*>(window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void SetScreenSaverRunning(QWidget* window, bool running) {
    if (!window) return;
    GrabKeeper* keeper = KeeperOf(window);
    if (running && !keeper) new GrabKeeper(window);
    if (!running) delete keeper;
}

bool ScreenSaverRunning(const QWidget* window) { return KeeperOf(window) != nullptr; }

ScreenSaverGrabLoan::ScreenSaverGrabLoan(QWidget* owner, QWidget* borrower) {
    if (!ScreenSaverRunning(owner)) return;
    owner_ = owner;
    borrower_ = borrower;
    SetScreenSaverRunning(owner, false);  // first: a program holds one keyboard grab at a time
    SetScreenSaverRunning(borrower, true);
}

ScreenSaverGrabLoan::~ScreenSaverGrabLoan() {
    if (!owner_) return;
    SetScreenSaverRunning(borrower_, false);
    SetScreenSaverRunning(owner_, true);
}

}  // namespace platform
