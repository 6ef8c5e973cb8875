#pragma once
// The host's one loop: it sleeps until the X server, the registry store, the autostart entry, a
// termination request or the running show has something to say, and then decides again.
#include "tools/idlehost/server_watch.h"

#include <memory>

namespace idlehost {

// Runs until the autostart entry goes, a termination request arrives or the X session ends; no
// show outlives it. The exit status.
int RunHost(std::unique_ptr<ServerWatch> server);

}  // namespace idlehost
