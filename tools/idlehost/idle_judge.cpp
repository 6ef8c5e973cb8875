#include "tools/idlehost/idle_judge.h"

#include <algorithm>

namespace idlehost {

IdleVerdict JudgeIdle(const SaverSettings& settings, const ServerIdle& server, Milliseconds sinceShowEnded,
                      HoldOffs holdOffs) {
    if (!settings.StartsShows() || holdOffs.inhibited) return {};
    const Milliseconds timeout = settings.timeout;
    if (server.state == ServerSaver::Disabled && holdOffs.serverKeepsTheTime) return {false, timeout};
    const Milliseconds idle = std::min(server.idle, sinceShowEnded);
    if (idle < timeout) return {false, timeout - idle};
    const bool suspended = server.state == ServerSaver::Off && server.untilServerSaver == Milliseconds(0);
    if (suspended && holdOffs.serverKeepsTheTime) return {false, timeout};
    return {true, std::nullopt};
}

}  // namespace idlehost
