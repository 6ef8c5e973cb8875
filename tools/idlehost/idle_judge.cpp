#include "tools/idlehost/idle_judge.h"

#include <algorithm>

namespace idlehost {

IdleVerdict JudgeIdle(const SaverSettings& settings, const ServerIdle& server, Milliseconds sinceShowEnded,
                      HoldOffs holdOffs) {
    const Milliseconds timeout = settings.timeout;
    if (timeout <= Milliseconds(0) || settings.program.empty()) return {};
    const Milliseconds idle = std::min(server.idle, sinceShowEnded);
    const bool timeCame = idle >= timeout;
    // Holds that no time of the host's ends: the server's alarm tells each time the time-out comes.
    if (!settings.active || holdOffs.inhibited) {
        IdleVerdict verdict{false, std::nullopt, std::nullopt, timeout};
        if (timeCame) verdict.heldOffBy = settings.active ? HeldOff::Inhibited : HeldOff::ScreenSaveActiveOff;
        // The server's idle time is past it, but the last show ended since: its alarm does not come again.
        else if (server.idle >= timeout) verdict.lookAgainIn = timeout - idle;
        return verdict;
    }
    if (server.state == ServerSaver::Disabled && holdOffs.serverKeepsTheTime) {
        IdleVerdict verdict{false, timeout};
        if (timeCame) verdict.heldOffBy = HeldOff::ServerSaverSwitchedOff;
        return verdict;
    }
    if (!timeCame) return {false, timeout - idle};
    const bool suspended = server.state == ServerSaver::Off && server.untilServerSaver == Milliseconds(0);
    if (suspended && holdOffs.serverKeepsTheTime) return {false, timeout, HeldOff::ServerSaverSuspended};
    return {true, std::nullopt};
}

}  // namespace idlehost
