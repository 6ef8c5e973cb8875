#pragma once
// A request from outside to end the program (SIGTERM, SIGINT, SIGHUP) reaches the event loop as a
// call, so the program ends the way it ends on its own and restores what it changed.
#include <functional>

namespace platform {

// Installs the handler for the rest of the process; a later call replaces it.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace platform
