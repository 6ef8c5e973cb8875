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

// What holds a show off once the desktop has been idle for the time-out.
enum class HeldOff { ScreenSaveActiveOff, Inhibited, ServerSaverSwitchedOff, ServerSaverSuspended };

struct IdleVerdict {
    bool startShow = false;
    std::optional<Milliseconds> lookAgainIn;  // none: only an event can change the verdict
    // Idle for the time-out, and what holds the show off.
    std::optional<HeldOff> heldOffBy{};
    // A look once the server's idle time reaches this, told by the server itself (no time of the
    // host's): where no timer wakes the host while a hold lasts, the time-out's coming is still seen.
    std::optional<Milliseconds> lookAgainAtIdle{};
};

// idle counts from the later of the last input and the end of the last show; the show is due once
// it reaches the time-out, whatever the server's own time. The server's saver switched off (xset s
// off) holds a show off; so does one whose time has come while it stays off, which is what a
// client's suspend does (the extension reports a suspend no other way; the host gives the server
// its own time-out so that this holds at any time-out the server can count). An inhibit on the
// session bus holds it off until it ends; so does ScreenSaveActive 0 where a time-out and a saver
// are set. The verdict names the hold once the idle time has reached the time-out.
IdleVerdict JudgeIdle(const SaverSettings& settings, const ServerIdle& server, Milliseconds sinceShowEnded,
                      HoldOffs holdOffs);

// A hold is said once for each time the time-out comes while it lasts, not at each look: a look
// that finds none (the idle time short of the time-out: input came since), or the server's alarm
// at the time-out, begins a new time.
class HeldOffTeller {
public:
    // What this look's verdict has the host say, if anything.
    std::optional<HeldOff> Look(std::optional<HeldOff> heldOff, bool timeoutCameAgain) {
        const bool say = heldOff && (heldOff != said_ || timeoutCameAgain);
        said_ = heldOff;
        return say ? heldOff : std::nullopt;
    }

private:
    std::optional<HeldOff> said_;
};

}  // namespace idlehost
