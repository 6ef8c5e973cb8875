#include "tools/idlehost/host_loop.h"

#include "platform/desktop/screen_saver_host.h"

#include "platform/files/file_names.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/file_descriptor.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/idlehost/saver_settings.h"
#include "tools/idlehost/screen_hold.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <initializer_list>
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

// A locked show that keeps dying is started again at once this many times in a row, then a while
// apart, so that a show that cannot run does not take a core.
constexpr int kLockedRestartsInARow = 5;
constexpr Milliseconds kLockedRetryWait{2000};
// A locked show that ran this long before it ended was no failing start: the count begins again.
constexpr Milliseconds kLockedRunThatCounts{10000};
// How often the host asks again for the input that another program holds.
constexpr Milliseconds kGrabRetryInterval{100};

Milliseconds Now() { return platform::CurrentClock().Elapsed(); }

std::optional<Milliseconds> Earlier(std::optional<Milliseconds> one, std::optional<Milliseconds> other) {
    if (!one) return other;
    if (!other) return one;
    return std::min(*one, *other);
}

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

// The signals, blocked, read from a descriptor of their own.
int BlockedSignalsDescriptor(std::initializer_list<int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals) sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Readable once the child's process has ended.
int EndDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

class Host {
public:
    Host(std::unique_ptr<ServerWatch> server, std::unique_ptr<InhibitService> inhibits, const platform::InstanceClaim& claim,
         std::optional<CarriedLockedShow> carried)
        : server_(std::move(server)), inhibits_(std::move(inhibits)), claim_(claim), carried_(carried) {}

    int Run() {
        if (!Prepare()) return 1;
        server_->AtSessionEnd([](void* host) { static_cast<Host*>(host)->ConnectionLost(); }, this);
        if (carried_) GoOnWithLockedShow(*carried_);
        std::optional<Milliseconds> lookAgainIn = leaving_ ? std::nullopt : Judge({});
        for (;;) {
            std::array<pollfd, 6> fds{{{server_->Fd(), POLLIN, 0},
                                        {signals_.Get(), POLLIN, 0},
                                        {changes_.Get(), POLLIN, 0},
                                        {showEnd_.Get(), POLLIN, 0},
                                        {inhibits_ ? inhibits_->Fd() : -1, POLLIN, 0},
                                        {childChanges_.Get(), POLLIN, 0}}};
            // Events that a query's reply brought along wait in the queue, not on the connection.
            const std::optional<Milliseconds> wait = Earlier(lookAgainIn, HoldLookAgainIn());
            const int timeout = server_->EventsQueued() ? 0
                                : wait              ? static_cast<int>(std::clamp<long long>(wait->count(), 0, 1 << 30))
                                                    : -1;
            const int ready = poll(fds.data(), fds.size(), timeout);  // an fd of -1 is not watched
            if (ready < 0 && errno != EINTR) break;
            if (fds[1].revents) {
                Drain(signals_.Get());
                if (!StayForLockedShow("a termination request came")) break;
            }
            if (fds[2].revents) {
                Drain(changes_.Get());
                // The last saver went.
                if (!EntryExists() && !StayForLockedShow("its autostart entry went")) break;
            }
            if (fds[5].revents) {
                Drain(childChanges_.Get());
                EndStoppedLockedShow();
            }
            if (fds[3].revents) ShowEnded();
            if (fds[4].revents) {
                inhibited_ = inhibits_->Inhibited();
                // A player's film stays on: neither the server's saver nor its power saving comes.
                server_->HoldServerSaver(inhibited_);
            }
            const ServerWatch::ServerEvents events = server_->TakeEvents();
            KeepHolding(events.windowsChanged);
            if (leaving_ && !LockedShowPending()) break;
            lookAgainIn = leaving_ ? std::nullopt : Judge(events);
        }
        EndShow();
        hold_.Release();
        server_->HoldServerSaver(false);
        server_->GiveBackServerTimeout();
        return 0;
    }

    // Another program may close the host's connection (as xkill does) while the session goes on:
    // a locked show must not lose its host then. The host starts again in its own place, keeping
    // the show as its child, and goes on with it on a new connection.
    void ConnectionLost() {
        if (LockedShowPending()) return StartAgainInPlace(claim_, {show_ ? show_->Pid() : 0, showSettings_.program, leaving_});
        EndShow();
    }

    // The locked show of the host this process was: covered and held as before, started again
    // when it is gone.
    void GoOnWithLockedShow(const CarriedLockedShow& carried) {
        showSettings_ = ReadSaverSettings();
        showSettings_.program = carried.program;
        showSettings_.passwordRequired = true;
        if (const std::string hash = platform::HostedLockHash(); !hash.empty()) showSettings_.passwordHash = hash;
        leaving_ = carried.leaving || !EntryExists();
        // Pending before the first request: a connection lost on the way starts the host again.
        if (carried.pid > 0) {
            show_.emplace(carried.pid, true);
            showEnd_.Reset(EndDescriptor(carried.pid));
        }
        if (showEnd_.Get() < 0) {
            show_.reset();
            restartAt_ = Now();
        }
        hold_.Cover();
        if (show_) {
            server_->TakeServerTimeout(showSettings_.timeout, true);
            hold_.FollowShow(carried.pid);
        } else {
            hold_.Take();
            StartLockedShowAgain();
        }
    }

    // Touches no X connection: it also runs when the session's has gone.
    void EndShow() {
        if (show_) show_->Terminate();
        show_.reset();
        showEnd_.Reset();
    }

private:
    bool Prepare() {
        signals_.Reset(BlockedSignalsDescriptor({SIGTERM, SIGINT, SIGHUP}));
        // A child's stop is told only to a parent that asks (SIGCHLD blocked is not ignored).
        childChanges_.Reset(BlockedSignalsDescriptor({SIGCHLD}));
        changes_.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        // The entry's folder for its removal, the Windows folder for the registry store's changes.
        const uint32_t gone = IN_DELETE | IN_MOVED_FROM | IN_DELETE_SELF | IN_MOVE_SELF;
        // A host that carries a locked show goes on without its entry's folder: it leaves after the show.
        const bool watching = signals_.Get() >= 0 && childChanges_.Get() >= 0 && changes_.Get() >= 0 &&
                              (inotify_add_watch(changes_.Get(), AutostartFolder().c_str(), gone) >= 0 || carried_) &&
                              inotify_add_watch(changes_.Get(), platform::WindowsFolderPath().c_str(),
                                                IN_CLOSE_WRITE | IN_MOVED_TO) >= 0;
        if (!watching) std::cerr << "idlehost: cannot watch " << AutostartFolder() << " and the Windows folder\n";
        else if (!EntryExists() && !carried_) std::cerr << "idlehost: not set up: " << AutostartEntryPath() << " is missing\n";
        return watching && (EntryExists() || carried_);
    }

    // Starts a show when one is due; how long until the next look, if a time can tell.
    // A client's forced activation (xset s activate) starts one at once; the server's own time
    // starts none before the host's.
    std::optional<Milliseconds> Judge(ServerWatch::ServerEvents serverSaver) {
        if (show_ || restartAt_) {
            // Lifting it would count as input, which power saving would wait for again.
            if (serverSaver.wentOn && !server_->ServerSaverDrawsNothing()) server_->LiftServerSaver();
            server_->AlarmAtIdle(std::nullopt);
            return std::nullopt;
        }
        const SaverSettings settings = ReadSaverSettings();
        SayUnusableTimeout(settings);
        if (settings.StartsShows()) {
            serverKeepsTheTime_ = server_->TakeServerTimeout(settings.timeout, false);
        } else {
            server_->GiveBackServerTimeout();
            serverKeepsTheTime_ = true;
        }
        const Milliseconds sinceShowEnded = showEndedAt_ ? Now() - *showEndedAt_ : Milliseconds::max();
        const IdleVerdict verdict = serverSaver.forced && settings.StartsShows()
                                        ? IdleVerdict{true, std::nullopt}
                                        : JudgeIdle(settings, server_->Query(), sinceShowEnded, {inhibited_, serverKeepsTheTime_});
        server_->AlarmAtIdle(verdict.lookAgainAtIdle);
        SayHeldOff(verdict.heldOffBy, serverSaver.idleReached);
        // The server's blank is not the show: it goes whether a show starts or not.
        if (serverSaver.wentOn || verdict.startShow) server_->LiftServerSaver();
        if (!verdict.startShow) return verdict.lookAgainIn;
        StartShow(settings);
        return std::nullopt;
    }

    // Once per stored value: a time-out that starts no show is the user's to mend.
    void SayUnusableTimeout(const SaverSettings& settings) {
        if (settings.unusableTimeout && settings.unusableTimeout != saidUnusableTimeout_)
            std::cerr << "idlehost: ScreenSaveTimeOut \"" << *settings.unusableTimeout
                      << "\" is not a positive number of seconds; no screen saver starts\n";
        saidUnusableTimeout_ = settings.unusableTimeout;
    }

    void SayHeldOff(std::optional<HeldOff> heldOff, bool timeoutCameAgain) {
        if (const std::optional<HeldOff> say = heldOffTeller_.Look(heldOff, timeoutCameAgain))
            std::cerr << "idlehost: idle for the time-out; " << HoldText(*say) << ", no screen saver starts\n";
    }

    static const char* HoldText(HeldOff heldOff) {
        switch (heldOff) {
            case HeldOff::ScreenSaveActiveOff: return "ScreenSaveActive is 0";
            case HeldOff::Inhibited: return "a program on the session bus inhibits the screen saver";
            case HeldOff::ServerSaverSwitchedOff: return "the X server's screen saver is switched off";
            case HeldOff::ServerSaverSuspended: return "a program suspends the X server's screen saver";
        }
        return "";
    }

    void StartShow(const SaverSettings& settings) {
        showSettings_ = settings;
        // Before the show can lock: its grabs go with its process before the host can take them.
        if (settings.passwordRequired) hold_.Cover();
        else hold_.Release();
        // The show inherits it; so does this process when it starts again in its place.
        if (settings.passwordRequired) setenv(platform::kHostedLockVariable, settings.passwordHash.c_str(), 1);
        else unsetenv(platform::kHostedLockVariable);
        show_ = platform::StartProcessGroup({settings.program, "/s"});
        showStartedAt_ = Now();
        if (show_) showEnd_.Reset(EndDescriptor(show_->Pid()));
        if (show_ && showEnd_.Get() >= 0) {
            server_->TakeServerTimeout(settings.timeout, true);  // its blank does not come over the show
            return;
        }
        std::cerr << "idlehost: cannot start " << settings.program << "\n";
        EndShow();
        if (!hold_.StandsIn()) hold_.Release();  // a show that never ran locked nothing
        showEndedAt_ = Now();  // the idle count starts again, so a missing program is not tried in a loop
    }

    // A show that locked the desktop and ended otherwise than through the password (it crashed, or
    // was killed or ended by another program) must not leave the desktop open: the host covers and
    // holds it at once, and starts the show again.
    void ShowEnded() {
        const int status = show_ ? show_->Wait() : 0;
        show_.reset();
        showEnd_.Reset();
        if (showStartedAt_ && Now() - *showStartedAt_ >= kLockedRunThatCounts) lockedRestarts_ = 0;
        showEndedAt_ = Now();
        if (!showSettings_.passwordRequired || status == 0) {
            lockedRestarts_ = 0;
            hold_.Release();
            return;
        }
        hold_.Take();
        if (++lockedRestarts_ <= kLockedRestartsInARow) {
            std::cerr << "idlehost: the locked show ended without the password; it starts again\n";
            StartShow(showSettings_);
        } else if (lockedRestarts_ == kLockedRestartsInARow + 1) {
            std::cerr << "idlehost: the locked show keeps ending without the password; the screen stays covered and "
                         "held, and the show is started again every "
                      << kLockedRetryWait.count() / 1000 << " s\n";
        }
        if (!show_) restartAt_ = Now() + kLockedRetryWait;
    }

    // A stopped show holds its grabs and its windows but answers nothing: no key brings its
    // password window, and a window that comes over it stays. Killed, it is started again.
    void EndStoppedLockedShow() {
        if (!show_ || !showSettings_.passwordRequired || !show_->Stopped()) return;
        std::cerr << "idlehost: the locked show was stopped; it is ended and starts again\n";
        show_->Kill();
    }

    // A locked show that keeps failing is tried again and again, a while apart: a lock fails closed.
    void StartLockedShowAgain() {
        restartAt_.reset();
        StartShow(showSettings_);
        if (!show_) restartAt_ = Now() + kLockedRetryWait;
    }

    // The hold of a locked show that is away: the next attempt when its time comes, the cover
    // put back where another program changed it, the grab again while another program holds the
    // input, and the hand-over once the new show is on the screen.
    void KeepHolding(bool windowsChanged) {
        if (restartAt_ && Now() >= *restartAt_) StartLockedShowAgain();
        if (!hold_.Covering()) return;
        const bool coverChanged = hold_.Cover();
        if (hold_.WantsInput()) hold_.Take();
        if (windowsChanged || coverChanged || hold_.WantsInput()) hold_.FollowShow(show_ ? show_->Pid() : 0);
    }

    std::optional<Milliseconds> HoldLookAgainIn() const {
        if (restartAt_) return std::max(*restartAt_ - Now(), Milliseconds(0));
        if (hold_.WantsInput()) return kGrabRetryInterval;
        return std::nullopt;
    }

    // A locked show runs, or is to be started again.
    bool LockedShowPending() const { return (show_ && showSettings_.passwordRequired) || restartAt_ || hold_.Covering(); }

    // A locked show ends only through its password: the host waits for it, and still starts it
    // again when it fails, before it ends as asked. False when no locked show is pending.
    bool StayForLockedShow(const char* why) {
        if (!LockedShowPending()) return false;
        if (!leaving_)
            std::cerr << "idlehost: " << why << "; the locked show stays until its password is given, and the host "
                         "ends after it\n";
        leaving_ = true;
        return true;
    }

    std::unique_ptr<ServerWatch> server_;
    std::unique_ptr<InhibitService> inhibits_;
    const platform::InstanceClaim& claim_;
    std::optional<CarriedLockedShow> carried_;
    bool inhibited_ = false;
    bool serverKeepsTheTime_ = true;
    platform::FileDescriptor signals_, childChanges_, changes_, showEnd_;
    std::optional<platform::ChildProcess> show_;
    SaverSettings showSettings_;  // those the running or last show was started with
    int lockedRestarts_ = 0;
    std::optional<Milliseconds> restartAt_;  // a locked show waits to be started again
    std::optional<Milliseconds> showStartedAt_;  // of the running or last show
    std::optional<Milliseconds> showEndedAt_;
    std::optional<std::string> saidUnusableTimeout_;
    HeldOffTeller heldOffTeller_;
    ScreenHold hold_{server_->Connection()};
    bool leaving_ = false;  // asked to end while a locked show is pending
};

}  // namespace

void StartAgainInPlace(const platform::InstanceClaim& claim, const CarriedLockedShow& carried) {
    std::cerr << "idlehost: the connection to the X server went; the host connects again and goes on with the "
                 "locked show\n";
    std::vector<std::string> arguments{platform::ModuleFileName(), kCarriedLockedShowOption, std::to_string(carried.pid),
                                       carried.program};
    if (carried.leaving) arguments.push_back(kCarriedLeavingOption);
    // Another program that took the name in between would end the new host.
    claim.KeepAcrossReplace();
    platform::ReplaceProcess(arguments);
    // The show holds the screen by itself, until its password.
    std::cerr << "idlehost: cannot start " << arguments.front() << " again; the locked show is left to itself\n";
}

int RunHost(std::unique_ptr<ServerWatch> server, std::unique_ptr<InhibitService> inhibits,
            const platform::InstanceClaim& claim, std::optional<CarriedLockedShow> carried) {
    return Host(std::move(server), std::move(inhibits), claim, carried).Run();
}

}  // namespace idlehost
