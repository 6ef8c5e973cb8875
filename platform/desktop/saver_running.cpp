#include "platform/desktop/saver_running.h"

#include "platform/desktop/program_display.h"
#include "platform/desktop/screen_lock_x11.h"
#include "platform/runtime/error_line.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

constexpr const char* kKeeperName = "screen_saver_grabs";
constexpr std::chrono::milliseconds kRetryInterval{100};
// Looks at the stack that found the show covered each time, the last second: a window manager that
// keeps another window over it.
constexpr int kCoveredLooksToReport = 10;

// The program's windows on screen besides window, and the ones it keeps over it.
std::vector<std::uint64_t> OwnWindowsBesides(const QWidget* window, std::vector<std::uint64_t> own) {
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && other->internalWinId()) own.push_back(other->internalWinId());
    return own;
}

// Holds the grabs while it lives, and keeps its window mapped and over other programs' windows.
class GrabKeeper final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit GrabKeeper(QWidget* window) : QObject(window), window_(window), display_(ProgramDisplay()) {
        setObjectName(kKeeperName);
        if (!display_) return;
        WatchScreenWindows(display_);
        QCoreApplication::instance()->installNativeEventFilter(this);
        retry_.setInterval(kRetryInterval);
        connect(&retry_, &QTimer::timeout, this, &GrabKeeper::Hold);
        retry_.start();
        cover_.setSingleShot(true);
        connect(&cover_, &QTimer::timeout, this, &GrabKeeper::Cover);
        Hold();
    }

    ~GrabKeeper() override {
        if (!display_) return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        ReleaseScreenInput(display_);
    }

    // Another program's window that may stand over the show.
    void Keep(std::uint64_t window) {
        if (!display_) return;
        if (std::find(companions_.begin(), companions_.end(), window) == companions_.end()) companions_.push_back(window);
        AskToKeepAbove(display_, window);
    }

    // Runs before the toolkit sees the event.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const bool sent = event->response_type & 0x80;
        switch (event->response_type & ~0x80) {
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                // A key with the focus outside the program comes to the grab's window, the
                // root: it is the show's.
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                if (key->event == key->root && window_->internalWinId()) {
                    key->event = static_cast<xcb_window_t>(window_->internalWinId());
                    key->child = XCB_NONE;
                }
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                // The program unmaps a window only after hiding it: one still visible was
                // unmapped by another program.
                if (!sent && unmap->window == window_->internalWinId() && window_->isVisible()) {
                    ReportErrorLine("another program took the show off the screen; it is shown again");
                    MapWindowAgain(display_, unmap->window);
                }
                break;
            }
            case XCB_MAP_NOTIFY:
                if (reinterpret_cast<xcb_map_notify_event_t*>(event)->window == window_->internalWinId())
                    AskToShowOnEveryDesktop(display_, window_->internalWinId());
                if (!cover_.isActive()) cover_.start(0);
                break;
            case XCB_CONFIGURE_NOTIFY: {
                auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (!sent && configure->window == window_->internalWinId() && configure->event == configure->window) KeepCovering(*configure);
                if (!cover_.isActive()) cover_.start(0);
                break;
            }
            case XCB_CIRCULATE_NOTIFY:
                if (!cover_.isActive()) cover_.start(0);
                break;
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT:
                // Another program let go of the keyboard it held (a screen-saver host handing
                // the screen over): taken at once, not at the next retry.
                if (refused_ && reinterpret_cast<xcb_focus_in_event_t*>(event)->mode == XCB_NOTIFY_MODE_UNGRAB) Hold();
                break;
            default: break;
        }
        return false;
    }

private:
    // The show covers the screen: moved or resized by another program, it goes back, unless a
    // window manager places it.
    void KeepCovering(const xcb_configure_notify_event_t& configure) {
        const QScreen* screen = window_->screen();
        if (!screen) return;
        const qreal ratio = screen->devicePixelRatio();
        const QRect pixels(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio);
        if (configure.width >= pixels.width() && configure.height >= pixels.height() && configure.x == pixels.x() &&
            configure.y == pixels.y())
            return;
        if (PlaceWindowAgain(display_, configure.window, pixels.x(), pixels.y(), pixels.width(), pixels.height()))
            ReportErrorLine("another program moved or resized the show; it covers the screen again");
    }

    void Hold() {
        const HeldInput held = GrabScreenInput(display_);
        if (!held.Both() && !refused_)
            ReportErrorLine(held.keyboard  ? "another program holds the pointer; the screen is not locked until it is free"
                            : held.pointer ? "another program holds the keyboard; the screen is not locked until it is free"
                                           : "another program holds the keyboard and the pointer; the screen is not locked "
                                             "until they are free");
        if (held.Both() && refused_) ReportErrorLine("the keyboard and the pointer are held now; the screen is locked");
        refused_ = !held.Both();
        coveredLooks_ = Cover() ? coveredLooks_ + 1 : 0;
        if (coveredLooks_ == kCoveredLooksToReport)
            ReportErrorLine("another program's window stays over the show; the window manager does not let the show cover it");
    }

    // True when the show was covered.
    bool Cover() {
        if (!window_->isVisible() || !window_->internalWinId()) return false;
        return CoverOtherWindows(display_, window_->internalWinId(), OwnWindowsBesides(window_, companions_));
    }

    QWidget* window_;
    _XDisplay* display_;
    QTimer retry_;  // also renews grabs held, which a toolkit's own release may have ended
    QTimer cover_;  // windows come and move in bursts: the stack is looked at once per burst
    bool refused_ = false;
    int coveredLooks_ = 0;
    std::vector<std::uint64_t> companions_;
};

GrabKeeper* KeeperOf(const QWidget* window) {
    if (!window) return nullptr;
    return dynamic_cast<GrabKeeper*>(window->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
}

// Gives its window the keyboard focus once it is on screen.
class FocusGiver final : public QObject {
public:
    explicit FocusGiver(QWidget* window) : QObject(window), window_(window) {
        window_->installEventFilter(this);
        Give();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) WatchHandle();
        if (watched == handle_ && event->type() == QEvent::Expose) Give();
        return QObject::eventFilter(watched, event);
    }

private:
    void WatchHandle() {
        if (QWindow* handle = window_->windowHandle(); handle && handle != handle_) {
            handle->installEventFilter(this);
            handle_ = handle;
        }
    }

    void Give() {
        WatchHandle();
        if (!handle_ || !handle_->isExposed() || given_ == window_->internalWinId()) return;
        if (_XDisplay* display = ProgramDisplay()) GiveInputFocus(display, window_->internalWinId());
        given_ = window_->internalWinId();
    }

    QWidget* window_;
    QPointer<QWindow> handle_;
    WId given_ = 0;
};

}  // namespace

void SetScreenSaverRunning(QWidget* window, bool running) {
    if (!window) return;
    GrabKeeper* keeper = KeeperOf(window);
    if (running && !keeper) new GrabKeeper(window);
    if (!running) delete keeper;
}

bool ScreenSaverRunning(const QWidget* window) { return KeeperOf(window) != nullptr; }

QWidget* RunningScreenSaverWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (ScreenSaverRunning(window)) return window;
    return nullptr;
}

void KeepOverScreenSaver(std::uint64_t window) {
    if (GrabKeeper* keeper = KeeperOf(RunningScreenSaverWindow()); keeper && window != 0) keeper->Keep(window);
}

ScreenSaverInputLoan::ScreenSaverInputLoan(QWidget* owner, QWidget* borrower) {
    if (!ScreenSaverRunning(owner) || !borrower) return;
    owner_ = owner;
    focusGiver_ = new FocusGiver(borrower);
}

ScreenSaverInputLoan::~ScreenSaverInputLoan() {
    delete focusGiver_;
    if (!owner_ || !owner_->isVisible() || !owner_->internalWinId()) return;
    if (_XDisplay* display = ProgramDisplay()) GiveInputFocus(display, owner_->internalWinId());
}

}  // namespace platform
