#pragma once
// The host's one loop: it sleeps until the X server, the registry store, the autostart entry, a
// termination request, the session bus's inhibits or the running show has something to say, and
// then decides again.
#include "platform/desktop/single_instance.h"
#include "tools/idlehost/inhibit_service.h"
#include "tools/idlehost/server_watch.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace idlehost {

// A locked show that a host of this process ran, or was to start again (pid 0), before the host
// lost its X connection and started again in its own place: its program as the host started it
// (the store may name another since); leaving: the host was asked to end.
struct CarriedLockedShow {
    pid_t pid = 0;
    std::string program;
    bool leaving = false;
};
// The arguments that carry it over: the host's program, then these.
constexpr const char* kCarriedLockedShowOption = "--locked-show";
constexpr const char* kCarriedLeavingOption = "--leaving";

// The host starts again in its own place (its program, kCarriedLockedShowOption and what it
// carries), keeping its claim, when another program closed its X connection; where it cannot, it
// says so and the show it carried holds the screen by itself. Returns only then.
void StartAgainInPlace(const platform::InstanceClaim& claim, const CarriedLockedShow& carried);

// Runs until the autostart entry goes, a termination request arrives or the X session ends; an
// unlocked show ends with it, a locked one only through its password, which the host then waits
// for. inhibits may be null (no session bus); claim is the host's single-instance claim, which it
// keeps when it starts again in its own place. The exit status.
int RunHost(std::unique_ptr<ServerWatch> server, std::unique_ptr<InhibitService> inhibits,
            const platform::InstanceClaim& claim, std::optional<CarriedLockedShow> carried = std::nullopt);

}  // namespace idlehost
