#include "platform/desktop/saver_running.h"

#include "platform/desktop/program_display.h"
#include "platform/desktop/screen_lock_x11.h"
#include "platform/runtime/clock.h"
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
// A screen-saver host that held the screen until the show came lets go of it once the show's
// window is there: only a refusal that lasts longer is another program's hold.
constexpr std::chrono::milliseconds kRefusalToReport{1000};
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
        events_ = WatchScreenWindows(display_);
        keyboardMapping_ = ReadKeyboardMapping(display_);
        QCoreApplication::instance()->installNativeEventFilter(this);
        retry_.setInterval(kRetryInterval);
        connect(&retry_, &QTimer::timeout, this, &GrabKeeper::Hold);
        retry_.start();
        Hold();
    }

    ~GrabKeeper() override {
        if (!display_) return;
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (!heldToTheEnd_) ReleaseScreenInput(display_);
    }

    // The grabs go with the program's connection, not before.
    void HoldToTheEnd() { heldToTheEnd_ = true; }

    // Another program's window that may stand over the show.
    void Keep(std::uint64_t window) {
        if (!display_) return;
        if (std::find(companions_.begin(), companions_.end(), window) == companions_.end()) companions_.push_back(window);
        AskToKeepAbove(display_, window);
    }

    // A window over the show that has its keyboard input while it is open.
    void Lend(QWidget* borrower) { borrowers_.emplace_back(borrower); }
    void EndLoan(QWidget* borrower) {
        std::erase_if(borrowers_, [borrower](const QPointer<QWidget>& lent) { return !lent || lent == borrower; });
    }

    // Runs before the toolkit sees the event.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const bool sent = event->response_type & 0x80;
        const int kind = event->response_type & ~0x80;
        const WId own = window_->internalWinId();
        if (kind == events_.shapeNotify && events_.shapeNotify != -1) {
            TakeBack(window_);
            return false;
        }
        // Keys that give other symbols than when the lock began would keep the password out.
        if (TellsKeyboardMappingChange(events_, event) && PutBackKeyboardMapping(display_, keyboardMapping_))
            ReportErrorLine("another program changed the keyboard mapping; it is put back");
        switch (kind) {
            case XCB_GE_GENERIC: {
                // A master or device that came or moved is taken at once.
                auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
                if (generic->extension == events_.inputExtension && generic->event_type == kInputHierarchyEvent) Hold();
                break;
            }
            case XCB_DESTROY_NOTIFY:
                if (QWidget* gone = KeptWindow(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window))
                    QTimer::singleShot(0, this, [this, gone = QPointer<QWidget>(gone)] {
                        if (gone) MakeAnew(gone);
                    });
                break;
            case XCB_REPARENT_NOTIFY:
                // The window itself or, under a window manager, the frame it lies in.
                for (QWidget* kept : KeptWindows()) TakeBack(kept);
                break;
            case XCB_CREATE_NOTIFY:
                if (reinterpret_cast<xcb_create_notify_event_t*>(event)->parent == own) TakeBack(window_);
                break;
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                // A key with the focus outside the program comes to the grab's window, the
                // root, or to the show's window under the pointer: it is the show's, or the
                // window's that it lends its input to, which gets the focus back.
                auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
                const WId to = InputWindow();
                if ((key->event == key->root || key->event == own) && to) {
                    key->event = static_cast<xcb_window_t>(to);
                    key->child = XCB_NONE;
                    if (to != own && kind == XCB_KEY_PRESS) GiveInputFocus(display_, to);
                }
                break;
            }
            case XCB_UNMAP_NOTIFY: {
                if (!sent) MapAgain(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
                break;
            }
            case XCB_MAP_NOTIFY: {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (map->window == own) {
                    AskToShowOnEveryDesktop(display_, own);
                    WatchShowWindow(display_, own);
                }
                if (map->event == own) TakeBack(window_);
                Cover();
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (!sent && configure->window == own && configure->event == configure->window) KeepCovering();
                Cover();
                break;
            }
            case XCB_CIRCULATE_NOTIFY:
                Cover();
                break;
            case XCB_CLIENT_MESSAGE:
                // Its own request to the window manager, which is none of the toolkit's.
                return sent && reinterpret_cast<xcb_client_message_event_t*>(event)->type == events_.everyDesktopRequest &&
                       reinterpret_cast<xcb_client_message_event_t*>(event)->window == own;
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
    // The show covers the screen: moved or resized by another program, it goes back; where a
    // window manager places it, the manager is asked to make it full screen again.
    void KeepCovering() {
        const WId own = window_->internalWinId();
        const QScreen* screen = window_->screen();
        if (!own || !screen || !window_->isVisible()) return;
        if (CoversScreen(display_, own)) {
            covered_ = true;
            return;
        }
        // Where no window manager places it, its place is its own, also while it comes up.
        const qreal ratio = screen->devicePixelRatio();
        const QRect pixels(screen->geometry().topLeft() * ratio, screen->geometry().size() * ratio);
        if (PlaceWindowAgain(display_, own, pixels.x(), pixels.y(), pixels.width(), pixels.height())) {
            ReportErrorLine("another program moved or resized the show; it covers the screen again");
            return;
        }
        if (!covered_) return;  // a window manager still places it
        AskForFullScreen(display_, own);
        if (!askedFullScreen_) ReportErrorLine("the show no longer covers the screen; the window manager is asked to make it full screen again");
        askedFullScreen_ = true;
    }

    // Put into another program's window, shaped or given windows of another program's, the show
    // covers the screen again; a window over it that it waits for comes back on the screen.
    void TakeBack(QWidget* window) {
        const WId own = window->internalWinId();
        if (!own || !window->isVisible() || !TakeShowWindowBack(display_, own)) return;
        ReportErrorLine(window == window_ ? "another program changed the show's window; it covers the screen again"
                                          : "another program changed a window of the show's; it is shown again");
    }

    // The show's window and the ones over it that it waits for (it lends them its input).
    std::vector<QWidget*> KeptWindows() const {
        std::vector<QWidget*> kept{window_};
        for (const QPointer<QWidget>& lent : borrowers_)
            if (lent) kept.push_back(lent);
        return kept;
    }

    // The one of them on screen that is this native window; none when no such window is shown.
    QWidget* KeptWindow(std::uint64_t native) const {
        for (QWidget* window : KeptWindows())
            if (window->isVisible() && window->internalWinId() == native) return window;
        return nullptr;
    }

    // The program unmaps a window only after hiding it: one of the kept windows still visible, or
    // the frame a window manager keeps it in, was unmapped by another program. It is mapped again;
    // the frame is the manager's to map, so the window leaves it, and its own unmapping, seen here
    // in turn, brings it back in a new one.
    void MapAgain(std::uint64_t unmapped) {
        for (const QWidget* window : KeptWindows()) {
            const WId shown = window->isVisible() ? window->internalWinId() : 0;
            if (!shown || (shown != unmapped && TopWindowOf(display_, shown) != unmapped)) continue;
            ReportErrorLine(window == window_ ? "another program took the show off the screen; it is shown again"
                                              : "another program took a window of the show's off the screen; it is shown again");
            if (shown == unmapped)
                MapWindowAgain(display_, shown);
            else
                UnmapOwnWindow(display_, shown);
            return;
        }
    }

    // Destroyed by another program, the show's window is made anew; one over it that it waits for
    // (the password window, a message) closes unanswered, as when cancelled, and is made anew when
    // shown again. The grabs, held on the root, stay meanwhile.
    void MakeAnew(QWidget* window) {
        if (!window->isVisible() || WindowExists(display_, window->internalWinId())) return;
        ReportErrorLine(window == window_ ? "another program destroyed the show's window; it is made anew"
                                          : "another program destroyed a window of the show's; it is closed");
        QWindow* handle = window->windowHandle();
        window->hide();
        if (handle) handle->destroy();
        if (window != window_) return;
        covered_ = false;  // the new window is still coming up
        window_->showFullScreen();
        Hold();
    }

    void Hold() {
        const HeldInput held = GrabScreenInput(display_);
        const std::chrono::milliseconds now = CurrentClock().Elapsed();
        if (!held.Both() && !refused_) refusedSince_ = now;
        if (!held.Both() && !refusalSaid_ && now - refusedSince_ >= kRefusalToReport) {
            ReportErrorLine(held.keyboard  ? "another program holds the pointer; the screen is not locked until it is free"
                            : held.pointer ? "another program holds the keyboard; the screen is not locked until it is free"
                                           : "another program holds the keyboard and the pointer; the screen is not locked "
                                             "until they are free");
            refusalSaid_ = true;
        }
        if (held.Both() && refusalSaid_) ReportErrorLine("the keyboard and the pointer are held now; the screen is locked");
        refused_ = !held.Both();
        refusalSaid_ = refusalSaid_ && refused_;
        if (refused_ && window_->internalWinId()) AskForScreenInput(display_, window_->internalWinId());
        if (window_->isVisible() && !WindowExists(display_, window_->internalWinId())) return MakeAnew(window_);
        TakeBack(window_);
        KeepCovering();
        if (CoversScreen(display_, window_->internalWinId())) askedFullScreen_ = false;
        coveredLooks_ = Cover() ? coveredLooks_ + 1 : 0;
        if (coveredLooks_ == kCoveredLooksToReport)
            ReportErrorLine("another program's window stays over the show; the window manager does not let the show cover it");
    }

    // The window that keys reaching the show belong to: the last one open that it lends its input
    // to, else its own.
    WId InputWindow() const {
        for (auto lent = borrowers_.rbegin(); lent != borrowers_.rend(); ++lent)
            if (*lent && (*lent)->isVisible() && (*lent)->internalWinId()) return (*lent)->internalWinId();
        return window_->internalWinId();
    }

    // True when the show was covered.
    bool Cover() {
        if (!window_->isVisible() || !window_->internalWinId()) return false;
        return CoverOtherWindows(display_, window_->internalWinId(), OwnWindowsBesides(window_, companions_));
    }

    QWidget* window_;
    _XDisplay* display_;
    QTimer retry_;  // also renews grabs held, which a toolkit's own release may have ended
    ScreenEvents events_;
    bool refused_ = false;
    bool refusalSaid_ = false;
    std::chrono::milliseconds refusedSince_{0};
    bool covered_ = false;          // the show has covered the screen once
    bool askedFullScreen_ = false;  // said once until it covers it again
    bool heldToTheEnd_ = false;
    int coveredLooks_ = 0;
    std::vector<std::uint64_t> companions_;
    std::vector<QPointer<QWidget>> borrowers_;
    KeyboardMapping keyboardMapping_;  // as it was when the lock began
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

void HoldScreenSaverGrabsToTheEnd(QWidget* window) {
    if (GrabKeeper* keeper = KeeperOf(window)) keeper->HoldToTheEnd();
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
    borrower_ = borrower;
    focusGiver_ = new FocusGiver(borrower);
    KeeperOf(owner)->Lend(borrower);
}

ScreenSaverInputLoan::~ScreenSaverInputLoan() {
    delete focusGiver_;
    if (GrabKeeper* keeper = KeeperOf(owner_)) keeper->EndLoan(borrower_);
    if (!owner_ || !owner_->isVisible() || !owner_->internalWinId()) return;
    if (_XDisplay* display = ProgramDisplay()) GiveInputFocus(display, owner_->internalWinId());
}

}  // namespace platform
