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
    explicit Host(std::unique_ptr<ServerWatch> server) : server_(std::move(server)) {}

    int Run() {
        if (!Prepare()) return 1;
        server_->AtSessionEnd([](void* host) { static_cast<Host*>(host)->EndShow(); }, this);
        std::optional<Milliseconds> lookAgainIn = Judge(false);
        for (;;) {
            std::array<pollfd, 4> fds{{{server_->Fd(), POLLIN, 0},
                                        {signals_.Get(), POLLIN, 0},
                                        {changes_.Get(), POLLIN, 0},
                                        {showEnd_.Get(), POLLIN, 0}}};
            // Events that a query's reply brought along wait in the queue, not on the connection.
            const int timeout = server_->EventsQueued() ? 0
                                : lookAgainIn       ? static_cast<int>(std::min<long long>(lookAgainIn->count(), 1 << 30))
                                                    : -1;
            const int ready = poll(fds.data(), fds.size(), timeout);  // no show: its fd is -1 and not watched
            if (ready < 0 && errno != EINTR) break;
            if (fds[1].revents) break;  // a termination request
            if (fds[2].revents) {
                Drain(changes_.Get());
                if (!EntryExists()) break;  // the last saver went
            }
            if (fds[3].revents) ShowEnded();
            const bool serverSaverOn = server_->TakeEvents();
            lookAgainIn = Judge(serverSaverOn);
        }
        EndShow();
        return 0;
    }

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
    std::optional<Milliseconds> Judge(bool serverSaverOn) {
        if (show_) return std::nullopt;
        const SaverSettings settings = ReadSaverSettings();
        if (serverSaverOn && settings.StartsShows()) {
            server_->LiftServerSaver();
            StartShow(settings);
            return std::nullopt;
        }
        const Milliseconds sinceShowEnded =
            showEndedAt_ ? std::chrono::duration_cast<Milliseconds>(Clock::now() - *showEndedAt_) : Milliseconds::max();
        const IdleVerdict verdict = JudgeIdle(settings, server_->Query(), sinceShowEnded);
        if (!verdict.startShow) return verdict.lookAgainIn;
        StartShow(settings);
        return std::nullopt;
    }

    void StartShow(const SaverSettings& settings) {
        show_ = platform::StartProcessGroup({settings.program, "/s"});
        if (show_) showEnd_.Reset(static_cast<int>(syscall(SYS_pidfd_open, show_->Pid(), 0)));
        if (show_ && showEnd_.Get() >= 0) return;
        std::cerr << "idlehost: cannot start " << settings.program << "\n";
        EndShow();
        showEndedAt_ = Clock::now();  // the idle count starts again, so a missing program is not tried in a loop
    }

    void ShowEnded() {
        if (show_) show_->Wait();
        show_.reset();
        showEnd_.Reset();
        showEndedAt_ = Clock::now();
    }

    std::unique_ptr<ServerWatch> server_;
    platform::FileDescriptor signals_, changes_, showEnd_;
    std::optional<platform::ChildProcess> show_;
    std::optional<Clock::time_point> showEndedAt_;
};

}  // namespace

int RunHost(std::unique_ptr<ServerWatch> server) { return Host(std::move(server)).Run(); }

}  // namespace idlehost
