#pragma once
// The X server's idle time and screen-saver state, through the screen-saver extension: a query,
// and the notify events of the server's own saver, read from the connection the host sleeps on.
#include "tools/idlehost/idle_judge.h"

#include <memory>
#include <string>

struct _XDisplay;

namespace idlehost {

class ServerWatch {
public:
    // The display of $DISPLAY; nothing, with the reason, when it cannot be opened or has no
    // screen-saver extension.
    static std::unique_ptr<ServerWatch> Open(std::string& problem);
    ~ServerWatch();
    ServerWatch(const ServerWatch&) = delete;
    ServerWatch& operator=(const ServerWatch&) = delete;

    // The connection: readable when events arrive, and when the session ends.
    int Fd() const;
    ServerIdle Query();
    // Reads every event that has arrived; true when the server's own saver went on among them
    // (its time came, or a client such as "xset s activate" forced it).
    bool TakeEvents();
    // Events already read from the connection that TakeEvents has not taken yet.
    bool EventsQueued();
    // The server's blank goes, so that the show is seen instead.
    void LiftServerSaver();

    // Called, and then the process ends, when the connection is lost: the X session has ended.
    void AtSessionEnd(void (*ending)(void* context), void* context);

private:
    explicit ServerWatch(_XDisplay* display, int eventBase) : display_(display), eventBase_(eventBase) {}
    static void ConnectionLost(_XDisplay* display, void* watch);

    _XDisplay* display_;
    int eventBase_;
    void (*ending_)(void*) = nullptr;
    void* endingContext_ = nullptr;
};

}  // namespace idlehost
