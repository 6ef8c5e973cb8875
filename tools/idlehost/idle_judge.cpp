#include "tools/idlehost/idle_judge.h"

#include <algorithm>

namespace idlehost {

IdleVerdict JudgeIdle(const SaverSettings& settings, const ServerIdle& server, Milliseconds sinceShowEnded,
                      bool inhibited) {
    if (!settings.StartsShows() || inhibited) return {};
    const Milliseconds timeout = settings.timeout;
    if (server.state == ServerSaver::Disabled) return {false, timeout};
    const Milliseconds idle = std::min(server.idle, sinceShowEnded);
    if (idle < timeout) return {false, timeout - idle};
    if (server.state == ServerSaver::Off && server.untilServerSaver == Milliseconds(0)) return {false, timeout};
    return {true, std::nullopt};
}

}  // namespace idlehost
