#include "platform/desktop/input_hook.h"

#include "platform/desktop/program_display.h"

#include <QSocketNotifier>
#include <optional>
// After Qt: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace platform {

namespace {

// Often enough that a moved pointer ends a show at once to the eye.
constexpr std::chrono::milliseconds kPointerCheckInterval{50};

}  // namespace

InputHook::InputHook(QObject* parent) : QObject(parent) {
    pointerCheck_.setInterval(kPointerCheckInterval);
    connect(&pointerCheck_, &QTimer::timeout, this, &InputHook::CheckPointer);
}

InputHook::~InputHook() { Stop(); }

bool InputHook::Start() {
    if (display_) return true;
    Display* program = ProgramDisplay();
    if (!program) return false;
    Display* display = XOpenDisplay(DisplayString(program));
    if (!display) return false;
    int event = 0, error = 0;
    // Raw events reach the root window whatever grab is active from version 2.1 on.
    int major = 2, minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &extensionOpcode_, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success || (major == 2 && minor < 1)) {
        XCloseDisplay(display);
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);
    display_ = display;
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &InputHook::ReadEvents);
    lastPointer_ = PointerPlace().value_or(QPoint(-1, -1));  // where it is at the start is no move
    pointerCheck_.start();
    return true;
}

void InputHook::Stop() {
    if (!display_) return;
    pointerCheck_.stop();
    // A stop from inside a report must not delete the notifier that is reporting.
    notifier_->setEnabled(false);
    notifier_.release()->deleteLater();
    XCloseDisplay(display_);
    display_ = nullptr;
}

void InputHook::ReadEvents() {
    while (display_ && XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != extensionOpcode_) continue;
        const int type = cookie.evtype;
        if (type == XI_RawKeyPress || type == XI_RawButtonPress) {
            emit KeyOrButton();
        } else if (type == XI_RawMotion) {
            // A raw move carries the device's motion, not where the pointer is.
            CheckPointer();
        }
    }
}

std::optional<QPoint> InputHook::PointerPlace() const {
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!display_ || !XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY, &buttons))
        return std::nullopt;
    return QPoint(x, y);
}

void InputHook::CheckPointer() {
    const std::optional<QPoint> place = PointerPlace();
    if (!place || *place == lastPointer_) return;
    lastPointer_ = *place;
    emit PointerMoved(place->x(), place->y());
}

}  // namespace platform
