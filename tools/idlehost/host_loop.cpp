#include "tools/idlehost/host_loop.h"

#include "platform/files/windows_folder.h"
#include "platform/runtime/file_descriptor.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/idlehost/saver_settings.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace idlehost {

namespace {

using Clock = std::chrono::steady_clock;

// A locked show that keeps dying at its start is not started for ever: after this many ends in a
// row without the password it waits for the idle time again.
constexpr int kLockedRestartsInARow = 5;

bool EntryExists() {
    struct stat info {};
    return stat(AutostartEntryPath().c_str(), &info) == 0;
}

// Reads what is queued; the events themselves only say "look again".
void Drain(int fd) {
    std::array<char, 4096> buffer;
    while (read(fd, buffer.data(), buffer.size()) > 0) {
    }
}

class Host {
public:
    Host(std::unique_ptr<ServerWatch> server, std::unique_ptr<InhibitService> inhibits)
        : server_(std::move(server)), inhibits_(std::move(inhibits)) {}

    int Run() {
        if (!Prepare()) return 1;
        server_->AtSessionEnd([](void* host) { static_cast<Host*>(host)->EndShow(); }, this);
        std::optional<Milliseconds> lookAgainIn = Judge({});
        for (;;) {
            std::array<pollfd, 5> fds{{{server_->Fd(), POLLIN, 0},
                                        {signals_.Get(), POLLIN, 0},
                                        {changes_.Get(), POLLIN, 0},
                                        {showEnd_.Get(), POLLIN, 0},
                                        {inhibits_ ? inhibits_->Fd() : -1, POLLIN, 0}}};
            // Events that a query's reply brought along wait in the queue, not on the connection.
            const int timeout = server_->EventsQueued() ? 0
                                : lookAgainIn       ? static_cast<int>(std::min<long long>(lookAgainIn->count(), 1 << 30))
                                                    : -1;
            const int ready = poll(fds.data(), fds.size(), timeout);  // an fd of -1 is not watched
            if (ready < 0 && errno != EINTR) break;
            if (fds[1].revents) break;  // a termination request
            if (fds[2].revents) {
                Drain(changes_.Get());
                if (!EntryExists()) break;  // the last saver went
            }
            if (fds[3].revents) ShowEnded();
            if (fds[4].revents) {
                inhibited_ = inhibits_->Inhibited();
                // A player's film stays on: neither the server's saver nor its power saving comes.
                server_->HoldServerSaver(inhibited_);
            }
            lookAgainIn = Judge(server_->TakeEvents());
        }
        EndShow();
        server_->HoldServerSaver(false);
        server_->GiveBackServerTimeout();
        return 0;
    }

    // Touches no X connection: it also runs when the session's has gone.
    void EndShow() {
        if (show_) show_->Terminate();
        show_.reset();
        showEnd_.Reset();
    }

private:
    bool Prepare() {
        sigset_t requests;
        sigemptyset(&requests);
        for (const int request : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&requests, request);
        sigprocmask(SIG_BLOCK, &requests, nullptr);
        signals_.Reset(signalfd(-1, &requests, SFD_NONBLOCK | SFD_CLOEXEC));
        changes_.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        // The entry's folder for its removal, the Windows folder for the registry store's changes.
        const uint32_t gone = IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
        const bool watching = signals_.Get() >= 0 && changes_.Get() >= 0 &&
                              inotify_add_watch(changes_.Get(), AutostartFolder().c_str(), gone) >= 0 &&
                              inotify_add_watch(changes_.Get(), platform::WindowsFolderPath().c_str(),
                                                IN_CLOSE_WRITE | IN_MOVED_TO) >= 0;
        if (!watching) std::cerr << "idlehost: cannot watch " << AutostartFolder() << " and the Windows folder\n";
        else if (!EntryExists()) std::cerr << "idlehost: not set up: " << AutostartEntryPath() << " is missing\n";
        return watching && EntryExists();
    }

    // Starts a show when one is due; how long until the next look, if a time can tell.
    // A client's forced activation (xset s activate) starts one at once; the server's own time
    // starts none before the host's.
    std::optional<Milliseconds> Judge(ServerWatch::ServerSaverStart serverSaver) {
        if (show_) {
            if (serverSaver.wentOn) server_->LiftServerSaver();
            return std::nullopt;
        }
        const SaverSettings settings = ReadSaverSettings();
        if (settings.StartsShows()) {
            serverKeepsTheTime_ = server_->TakeServerTimeout(settings.timeout, false);
        } else {
            server_->GiveBackServerTimeout();
            serverKeepsTheTime_ = true;
        }
        const Milliseconds sinceShowEnded =
            showEndedAt_ ? std::chrono::duration_cast<Milliseconds>(Clock::now() - *showEndedAt_) : Milliseconds::max();
        const IdleVerdict verdict = serverSaver.forced && settings.StartsShows()
                                        ? IdleVerdict{true, std::nullopt}
                                        : JudgeIdle(settings, server_->Query(), sinceShowEnded, {inhibited_, serverKeepsTheTime_});
        // The server's blank is not the show: it goes whether a show starts or not.
        if (serverSaver.wentOn || verdict.startShow) server_->LiftServerSaver();
        if (!verdict.startShow) return verdict.lookAgainIn;
        StartShow(settings);
        return std::nullopt;
    }

    void StartShow(const SaverSettings& settings) {
        showSettings_ = settings;
        show_ = platform::StartProcessGroup({settings.program, "/s"});
        if (show_) showEnd_.Reset(static_cast<int>(syscall(SYS_pidfd_open, show_->Pid(), 0)));
        if (show_ && showEnd_.Get() >= 0) {
            server_->TakeServerTimeout(settings.timeout, true);  // its blank does not come over the show
            return;
        }
        std::cerr << "idlehost: cannot start " << settings.program << "\n";
        EndShow();
        showEndedAt_ = Clock::now();  // the idle count starts again, so a missing program is not tried in a loop
    }

    // A show that locked the desktop and ended otherwise than through the password (it crashed, or
    // was killed or ended by another program) must not leave the desktop open: it starts again.
    void ShowEnded() {
        const int status = show_ ? show_->Wait() : 0;
        show_.reset();
        showEnd_.Reset();
        showEndedAt_ = Clock::now();
        const bool restart = showSettings_.passwordRequired && status != 0;
        if (restart && ++lockedRestarts_ <= kLockedRestartsInARow) {
            std::cerr << "idlehost: the locked show ended without the password; it starts again\n";
            StartShow(showSettings_);
            if (show_) return;
        } else if (restart) {
            std::cerr << "idlehost: the locked show keeps ending without the password; not started again\n";
        }
        lockedRestarts_ = 0;
    }

    std::unique_ptr<ServerWatch> server_;
    std::unique_ptr<InhibitService> inhibits_;
    bool inhibited_ = false;
    bool serverKeepsTheTime_ = true;
    platform::FileDescriptor signals_, changes_, showEnd_;
    std::optional<platform::ChildProcess> show_;
    SaverSettings showSettings_;  // those the running or last show was started with
    int lockedRestarts_ = 0;
    std::optional<Clock::time_point> showEndedAt_;
};

}  // namespace

int RunHost(std::unique_ptr<ServerWatch> server, std::unique_ptr<InhibitService> inhibits) {
    return Host(std::move(server), std::move(inhibits)).Run();
}

}  // namespace idlehost
