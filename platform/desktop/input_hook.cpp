#include "platform/desktop/input_hook.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>
// After Qt: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace platform {

namespace {

// The display the program's windows are on; nothing when they are not on X.
const char* ProgramDisplayName() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 && x11->display() ? DisplayString(x11->display()) : nullptr;
}

}  // namespace

InputHook::InputHook(QObject* parent) : QObject(parent) {}

InputHook::~InputHook() { Stop(); }

bool InputHook::Start() {
    if (display_) return true;
    const char* name = ProgramDisplayName();
    if (!name) return false;
    Display* display = XOpenDisplay(name);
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
    return true;
}

void InputHook::Stop() {
    if (!display_) return;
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
            Window root = 0, child = 0;
            int x = 0, y = 0, windowX = 0, windowY = 0;
            unsigned int buttons = 0;
            if (XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY, &buttons))
                emit PointerMoved(x, y);
        }
    }
}

}  // namespace platform
