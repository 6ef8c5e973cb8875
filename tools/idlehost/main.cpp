// idlehost: the desktop's screen-saver host. Started at log-in by its autostart entry, it starts
// the program that the registry store's SCRNSAVE.EXE names with /s once the X server has seen no
// input for ScreenSaveTimeOut seconds while ScreenSaveActive is 1, one show at a time. It ends
// when its autostart entry goes (the last saver was removed), on SIGTERM, or with the X session;
// a locked show ends only through its password, and the host waits for it.
// Programs that play hold it off through the server's suspend or the session bus's inhibit.
#include "platform/desktop/screen_saver_host.h"
#include "platform/desktop/single_instance.h"
#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/display_server_listens.h"
#include "tools/idlehost/host_loop.h"
#include "tools/idlehost/server_watch.h"

#include <QCoreApplication>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The host's own arguments when it starts again in its place with a locked show (host_loop.h).
std::optional<idlehost::CarriedLockedShow> CarriedLockedShow(int argc, char** argv, bool& understood) {
    understood = argc == 1;
    if (argc < 4 || argc > 5 || std::string(argv[1]) != idlehost::kCarriedLockedShowOption) return std::nullopt;
    char* end = nullptr;
    const long pid = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || pid < 0 || *argv[3] == '\0') return std::nullopt;
    if (argc == 5 && std::string(argv[4]) != idlehost::kCarriedLeavingOption) return std::nullopt;
    understood = true;
    return idlehost::CarriedLockedShow{static_cast<pid_t>(pid), argv[3], argc == 5};
}

// Until the host goes on with the show it carries, a connection lost on the way back starts it
// again as it was; a host that carries none ends with the session.
struct OnTheWayBack {
    const platform::InstanceClaim& claim;
    const std::optional<idlehost::CarriedLockedShow>& carried;
};

void ConnectionLostOnTheWayBack(void* context) {
    const auto& back = *static_cast<const OnTheWayBack*>(context);
    if (back.carried) idlehost::StartAgainInPlace(back.claim, *back.carried);
}

}  // namespace

int main(int argc, char** argv) {
    bool understood = false;
    const std::optional<idlehost::CarriedLockedShow> carried = CarriedLockedShow(argc, argv, understood);
    if (!understood) {
        std::cerr << "usage: idlehost\nStarts the installed screen saver when the desktop has been idle.\n";
        return 2;
    }
    // The host is installed in the Windows folder; the shows it starts use the same one.
    const std::string program = platform::ModuleFileName();
    setenv(platform::kWindowsFolderVariable, program.substr(0, program.find_last_of('/')).c_str(), 1);
    setenv(platform::kHostedShowVariable, "1", 1);
    // Out of the starting terminal's session: closing that terminal does not end the host.
    setsid();
    // A write to the X connection that another program closed fails instead of ending the host
    // unseen: the loss is then told, and the host starts again in its place.
    signal(SIGPIPE, SIG_IGN);

    const std::optional<platform::InstanceClaim> claim = platform::ClaimSingleInstance();
    if (!claim) return 0;  // the running host goes on
    std::string problem;
    OnTheWayBack back{*claim, carried};
    const auto open = [&] { return idlehost::ServerWatch::Open(problem, ConnectionLostOnTheWayBack, &back); };
    std::unique_ptr<idlehost::ServerWatch> server = open();
    // A server with no room for another client keeps a host that carries a locked show trying for
    // as long as the server is there, whether the show still holds the screen or has gone since:
    // the host that connects covers the screen and starts it again. Where the display is gone, the
    // show goes with it.
    while (!server && carried && idlehost::DisplayServerListens()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        server = open();
    }
    if (!server) {
        std::cerr << "idlehost: " << problem << "\n";
        // The session went with the connection: so does the show it carried.
        if (carried) platform::ChildProcess(carried->pid, true).Terminate();
        return 1;
    }
    // The session bus's inhibits are answered on a thread of their own; the host's loop stays its own.
    const QCoreApplication application(argc, argv);
    std::unique_ptr<idlehost::InhibitService> inhibits = idlehost::InhibitService::Start(problem);
    if (!inhibits) std::cerr << "idlehost: " << problem << "; inhibits on the session bus are not answered\n";
    return idlehost::RunHost(std::move(server), std::move(inhibits), *claim, carried);
}
