#include "tools/idlehost/server_watch.h"

#include "platform/desktop/x_error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/sync.h>

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace idlehost {

std::unique_ptr<ServerWatch> ServerWatch::Open(std::string& problem, void (*ending)(void*), void* context) {
    Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        problem = "cannot open the X display";
        return nullptr;
    }
    // Before its first question: another program may close the connection at any moment.
    std::unique_ptr<ServerWatch> watch(new ServerWatch(display, 0));
    watch->AtSessionEnd(ending, context);
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(display, &watch->eventBase_, &errorBase)) {
        problem = "the X server has no screen-saver extension";
        return nullptr;
    }
    XScreenSaverSelectInput(display, DefaultRootWindow(display), ScreenSaverNotifyMask);
    XFlush(display);
    watch->FindIdleCounter();
    return watch;
}

void ServerWatch::FindIdleCounter() {
    int errorBase = 0, major = 0, minor = 0;
    if (!XSyncQueryExtension(display_, &syncEventBase_, &errorBase) || !XSyncInitialize(display_, &major, &minor)) {
        syncEventBase_ = -1;
        return;
    }
    int count = 0;
    XSyncSystemCounter* const counters = XSyncListSystemCounters(display_, &count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(counters[i].name, "IDLETIME") == 0) idleCounter_ = counters[i].counter;
    if (counters) XSyncFreeSystemCounterList(counters);
}

ServerWatch::~ServerWatch() {
    DrawNothingAsServerSaver(false);
    GiveBackServerTimeout();
    XCloseDisplay(display_);
}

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

ServerWatch::ServerEvents ServerWatch::TakeEvents() {
    ServerEvents events;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        for (const int change :
             {MapNotify, UnmapNotify, DestroyNotify, ReparentNotify, ConfigureNotify, CirculateNotify, PropertyNotify})
            events.windowsChanged = events.windowsChanged || event.type == change;
        if (syncEventBase_ >= 0 && event.type == syncEventBase_ + XSyncAlarmNotify) {
            const auto& alarm = reinterpret_cast<XSyncAlarmNotifyEvent&>(event);
            events.idleReached = events.idleReached || (alarm.alarm == alarm_ && alarm_ != 0 && alarm.state != XSyncAlarmDestroyed);
            continue;
        }
        if (event.type != eventBase_ + ScreenSaverNotify) continue;
        const auto& notify = reinterpret_cast<XScreenSaverNotifyEvent&>(event);
        if (notify.state != ScreenSaverOn) continue;
        events.wentOn = true;
        events.forced = events.forced || notify.forced;
    }
    return events;
}

// Counting up to it, not being past it: the alarm comes once for each time the idle time gets there.
// A server that refuses it has none from then on, and ends nothing.
void ServerWatch::AlarmAtIdle(std::optional<Milliseconds> idle) {
    if (idleCounter_ == 0 || idle == alarmAt_) return;
    alarmAt_ = idle;
    platform::XErrorTrap trap(display_);
    if (!idle) {
        XSyncDestroyAlarm(display_, alarm_);
        alarm_ = 0;
    } else {
        XSyncAlarmAttributes attributes{};
        attributes.trigger.counter = idleCounter_;
        attributes.trigger.value_type = XSyncAbsolute;
        XSyncIntsToValue(&attributes.trigger.wait_value, static_cast<unsigned>(idle->count() & 0xFFFFFFFF),
                         static_cast<int>(idle->count() >> 32));
        attributes.trigger.test_type = XSyncPositiveTransition;
        XSyncIntToValue(&attributes.delta, 0);
        attributes.events = True;
        const unsigned long mask = XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents;
        if (alarm_) XSyncChangeAlarm(display_, alarm_, mask, &attributes);
        else alarm_ = XSyncCreateAlarm(display_, mask, &attributes);
    }
    if (trap.Failures().empty()) return;
    idleCounter_ = alarm_ = 0;
    alarmAt_.reset();
}

bool ServerWatch::EventsQueued() { return XEventsQueued(display_, QueuedAlready) > 0; }

void ServerWatch::LiftServerSaver() {
    XForceScreenSaver(display_, ScreenSaverReset);
    XFlush(display_);
}

// The server counts a client's suspends: one each way.
void ServerWatch::HoldServerSaver(bool hold) {
    if (hold == held_) return;
    held_ = hold;
    XScreenSaverSuspend(display_, hold ? True : False);
    XFlush(display_);
}

bool ServerWatch::TakeServerTimeout(std::chrono::seconds timeout, bool showRuns) {
    int current = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(display_, &current, &interval, &preferBlanking, &allowExposures);
    // The protocol's time-out is 16 bits: a longer one of ours cannot be the server's.
    const bool keepsTheTime = timeout.count() <= kLongestServerTimeout;
    // Over a show the server's saver draws nothing, so the time-out stays as it is and a client
    // that switches it off meanwhile is seen; where another program draws the server's saver, it
    // is switched off instead.
    const bool drawsNothing = DrawNothingAsServerSaver(showRuns && keepsTheTime);
    const int wanted = (showRuns && !drawsNothing) || !keepsTheTime ? 0 : static_cast<int>(timeout.count());
    const bool offByAClient = current == 0 && takenTimeout_ != 0;
    if (!offByAClient && current != wanted) {
        if (current != takenTimeout_) ownTimeout_ = current;  // a client set it since: that is the server's own now
        takenTimeout_ = wanted;
        XSetScreenSaver(display_, wanted, interval, preferBlanking, allowExposures);
        XFlush(display_);
    }
    return keepsTheTime;
}

// The server shows a saver window of ours instead of its blank: one it cannot draw, off the screen.
bool ServerWatch::DrawNothingAsServerSaver(bool nothing) {
    if (nothing == drawsNothing_) return drawsNothing_;
    const Window root = DefaultRootWindow(display_);
    platform::XErrorTrap trap(display_);
    if (nothing) {
        XSetWindowAttributes attributes{};
        XScreenSaverSetAttributes(display_, root, -1, -1, 1, 1, 0, 0, InputOnly, static_cast<Visual*>(CopyFromParent), 0,
                                  &attributes);
    } else {
        XScreenSaverUnsetAttributes(display_, root);
    }
    drawsNothing_ = nothing && trap.Failures().empty();
    return drawsNothing_;
}

void ServerWatch::GiveBackServerTimeout() {
    if (ownTimeout_ < 0) return;
    int current = 0, interval = 0, preferBlanking = 0, allowExposures = 0;
    XGetScreenSaver(display_, &current, &interval, &preferBlanking, &allowExposures);
    if (current == takenTimeout_) XSetScreenSaver(display_, ownTimeout_, interval, preferBlanking, allowExposures);
    XFlush(display_);
    ownTimeout_ = takenTimeout_ = -1;
}

void ServerWatch::AtSessionEnd(void (*ending)(void*), void* context) {
    ending_ = ending;
    endingContext_ = context;
    // The default handler ends the process before the exit handler is asked.
    XSetIOErrorHandler([](Display*) { return 0; });
    XSetIOErrorExitHandler(display_, ConnectionLost, this);
}

void ServerWatch::ConnectionLost(Display*, void* watch) {
    const auto* self = static_cast<ServerWatch*>(watch);
    if (self->ending_) self->ending_(self->endingContext_);
    _exit(0);
}

}  // namespace idlehost
