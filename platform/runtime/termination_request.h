#pragma once
// A request from outside to end the program (SIGTERM, SIGINT, SIGHUP) reaches the event loop as a
// call, so the program ends the way it ends on its own and restores what it changed.
#include <functional>

namespace platform {

// Holds the requests back for the event loop. Call it first in main: threads started later
// inherit the block, and a thread that did not would be ended by the request.
void HoldTerminationRequests();

// Installs the handler, once the application object exists; a later call replaces it.
void OnTerminationRequest(std::function<void()> handler);

}  // namespace platform
