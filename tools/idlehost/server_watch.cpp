#include "tools/idlehost/server_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <unistd.h>

namespace idlehost {

std::unique_ptr<ServerWatch> ServerWatch::Open(std::string& problem) {
    Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        problem = "cannot open the X display";
        return nullptr;
    }
    int eventBase = 0, errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        XCloseDisplay(display);
        problem = "the X server has no screen-saver extension";
        return nullptr;
    }
    XScreenSaverSelectInput(display, DefaultRootWindow(display), ScreenSaverNotifyMask);
    XFlush(display);
    return std::unique_ptr<ServerWatch>(new ServerWatch(display, eventBase));
}

ServerWatch::~ServerWatch() { XCloseDisplay(display_); }

int ServerWatch::Fd() const { return ConnectionNumber(display_); }

ServerIdle ServerWatch::Query() {
    XScreenSaverInfo info{};
    ServerIdle idle;
    if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info)) return idle;
    idle.idle = Milliseconds(info.idle);
    switch (info.state) {
        case ScreenSaverOn: idle.state = ServerSaver::On; break;
        case ScreenSaverDisabled: idle.state = ServerSaver::Disabled; break;
        default:
            idle.state = ServerSaver::Off;
            idle.untilServerSaver = Milliseconds(info.til_or_since);
    }
    return idle;
}

bool ServerWatch::TakeEvents() {
    bool wentOn = false;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == eventBase_ + ScreenSaverNotify)
            wentOn = wentOn || reinterpret_cast<XScreenSaverNotifyEvent&>(event).state == ScreenSaverOn;
    }
    return wentOn;
}

bool ServerWatch::EventsQueued() { return XEventsQueued(display_, QueuedAlready) > 0; }

void ServerWatch::LiftServerSaver() {
    XForceScreenSaver(display_, ScreenSaverReset);
    XFlush(display_);
}

void ServerWatch::AtSessionEnd(void (*ending)(void*), void* context) {
    ending_ = ending;
    endingContext_ = context;
    XSetIOErrorExitHandler(display_, ConnectionLost, this);
}

void ServerWatch::ConnectionLost(Display*, void* watch) {
    const auto* self = static_cast<ServerWatch*>(watch);
    if (self->ending_) self->ending_(self->endingContext_);
    _exit(0);
}

}  // namespace idlehost
