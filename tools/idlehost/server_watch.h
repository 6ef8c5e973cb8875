#pragma once
// The X server's idle time and screen-saver state, through the screen-saver extension: a query,
// and the notify events of the server's own saver, read from the connection the host sleeps on;
// and an alarm of the server's when its idle time reaches a value (the SYNC extension's IDLETIME).
#include "tools/idlehost/idle_judge.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

struct _XDisplay;

namespace idlehost {

class ServerWatch {
public:
    // The display of $DISPLAY; nothing, with the reason, when it cannot be opened or has no
    // screen-saver extension. ending is called when the connection is lost (AtSessionEnd).
    static std::unique_ptr<ServerWatch> Open(std::string& problem, void (*ending)(void* context), void* context);
    ~ServerWatch();  // gives back the server's time-out
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // The connection: readable when events arrive, and when the session ends.
    int Fd() const;
    ServerIdle Query();
    // Reads every event that has arrived and tells whether the server's own saver went on among
    // them (its time came, or a client such as "xset s activate" forced it), and whether windows
    // came on the screen, moved or went while they are watched, or a watched window's properties
    // changed, and whether the idle time reached the alarm's.
    struct ServerEvents {
        bool wentOn = false;
        bool forced = false;
        bool windowsChanged = false;
        bool idleReached = false;
    };
    ServerEvents TakeEvents();
    // Events already read from the connection that TakeEvents has not taken yet.
    bool EventsQueued();
    // The server tells each time its idle time reaches idle (counting up to it from below, as after
    // input), until another is asked; none: it tells nothing. A server without the SYNC extension's
    // idle counter never tells.
    void AlarmAtIdle(std::optional<Milliseconds> idle);
    // The server's blank goes, so that the show is seen instead.
    void LiftServerSaver();
    // While held (a program inhibits), the server's own saver and its power saving do not come.
    void HoldServerSaver(bool hold);
    // The server's own saver becomes due after timeout, so that a client's suspend shows at the
    // host's time-out; while a show runs it draws nothing when it comes (power saving goes on as
    // the server has it), and where it cannot be made so, or when timeout is longer than the
    // server can count, it is switched off instead. The server's own is given back at the end,
    // unless a client changed it since; switched off by a client, also during a show, it stays
    // off. False when the server's saver does not keep the host's time.
    static constexpr int kLongestServerTimeout = 32767;
    bool TakeServerTimeout(std::chrono::seconds timeout, bool showRuns);
    void GiveBackServerTimeout();
    // While a show runs and the server's saver draws nothing, its coming over the show is let be.
    bool ServerSaverDrawsNothing() const { return drawsNothing_; }

    // The connection, for the host's own hold of the screen.
    _XDisplay* Connection() const { return display_; }

    // Called, and then the process ends, when the connection is lost: the X session has ended.
    void AtSessionEnd(void (*ending)(void* context), void* context);

private:
    explicit ServerWatch(_XDisplay* display, int eventBase) : display_(display), eventBase_(eventBase) {}
    void FindIdleCounter();
    static void ConnectionLost(_XDisplay* display, void* watch);
    bool DrawNothingAsServerSaver(bool nothing);

    _XDisplay* display_;
    int eventBase_;
    int syncEventBase_ = -1;
    unsigned long idleCounter_ = 0;  // the server's IDLETIME; 0 where it has none
    unsigned long alarm_ = 0;
    std::optional<Milliseconds> alarmAt_;
    int ownTimeout_ = -1;    // the server's time-out before the host took it; -1 while not taken
    int takenTimeout_ = -1;  // the one the host gave it
    bool held_ = false;
    bool drawsNothing_ = false;
    void (*ending_)(void*) = nullptr;
    void* endingContext_ = nullptr;
};

}  // namespace idlehost
