#pragma once
// When a show is due. The X server's own idle time and screen-saver state decide, so that what
// holds an X screen saver off holds this one off too.
#include "tools/idlehost/saver_settings.h"

#include <chrono>
#include <optional>

namespace idlehost {

using Milliseconds = std::chrono::milliseconds;

// The server's own screen saver, as the screen-saver extension reports it.
enum class ServerSaver { Off, On, Disabled };

struct ServerIdle {
    ServerSaver state = ServerSaver::Off;
    Milliseconds idle{0};              // since the last input
    Milliseconds untilServerSaver{0};  // while Off: until the server's own saver is due
};

// What holds a show off besides the idle time.
struct HoldOffs {
    bool inhibited = false;  // a program's inhibit on the session bus
    // The server's saver is due at the host's time-out, so one whose time has come and that stays
    // off is suspended; false where the host switched it off itself (a time-out beyond the
    // server's), so that neither its state nor its idle time holds the show off.
    bool serverKeepsTheTime = true;
};

struct IdleVerdict {
    bool startShow = false;
    std::optional<Milliseconds> lookAgainIn;  // none: only an event can change the verdict
};

// idle counts from the later of the last input and the end of the last show; the show is due once
// it reaches the time-out, whatever the server's own time. The server's saver switched off (xset s
// off) holds a show off; so does one whose time has come while it stays off, which is what a
// client's suspend does (the extension reports a suspend no other way; the host gives the server
// its own time-out so that this holds at any time-out the server can count). An inhibit on the
// session bus holds it off until it ends.
IdleVerdict JudgeIdle(const SaverSettings& settings, const ServerIdle& server, Milliseconds sinceShowEnded,
                      HoldOffs holdOffs);

}  // namespace idlehost
