// A locked show whose host another program makes start again in its own place: its connection
// closed, its name taken, the server full, its program file and autostart folder changed, its new
// connection closed at once, the session bus answering no one.
#include "tools/idlehost/tests/locked_show_fixture.h"
#include "tools/idlehost/tests/other_program_moves.h"

#include "platform/files/screen_saver_password.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace idlehosttest;

// Another program of the user's removes, switches off or replaces the stored password, then closes
// the host's X connection (as xkill does) and, once the host goes on in its own place, the show's:
// the show that host starts locks with the password stored when the lock began, which opens it.
class PasswordChangedThenHostAndShowClosed : public LockedShowSession, public testing::WithParamInterface<const char*> {};

TEST_P(PasswordChangedThenHostAndShowClosed, TheUserStillUnlocksWithThePassword) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const pid_t first = *Show();
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const std::string change = GetParam();
    if (change == "password removed") ASSERT_TRUE(fs::remove(target->Windows() + "/scrsave.pwd"));
    else if (change == "password not required") ASSERT_TRUE(SetDesktopValue("ScreenSaveUsePassword", "0"));
    else ASSERT_TRUE(platform::StoreScreenSaverPassword("chosen"));
    XKillClient(display_, WindowUnder(show));
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return Said("the host connects again") == 1; })) << ErrorText();
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the new host has no cover\n" << ErrorText();
    XKillClient(display_, show);
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<pid_t> now = Show();
        return now && *now != first && platform::ViewableWindowOfProcess(display_, *now) != 0;
    })) << "no new show\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password stored when the lock began does not end it\n" << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(LockedDesktop, PasswordChangedThenHostAndShowClosed,
                         testing::Values("password removed", "password not required", "password replaced"), ChangeName);

// Another program that has the display and nothing else closes the host's X connection (as xkill
// does) and takes the host's single-instance name while the host starts again in its own place:
// the host keeps its name across the new start, goes on with the lock and starts the show again
// when its connection is closed too.
TEST_F(LockedShowSession, TheHostsNameTakenWhileItConnectsAgainDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const std::string claim = AbstractNameOf(host_->Pid());
    ASSERT_FALSE(claim.empty()) << "the host holds no single-instance name";
    // The host puts its cover under the show once it sees the show's window.
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    XKillClient(display_, cover);
    XSync(display_, False);
    const int taken = TakeAbstractName(claim, kQuietTime);
    EXPECT_LT(taken, 0) << "another program took the host's name while the host started again";
    ASSERT_TRUE(WaitUntil([&] { return Said("the host connects again") == 1; })) << ErrorText();
    XKillClient(display_, show);
    XSync(display_, False);
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password; the host "
                                    << (host_->Running() ? "runs" : "has ended") << "\n" << ErrorText();
    if (taken >= 0) close(taken);
}

// Another program that has the display and nothing else takes every connection the X server has
// room for and closes the host's (as xkill does), taking the room it frees again as soon as it can:
// the host starting again in its own place keeps trying while the locked show holds the screen.
TEST_F(LockedShowSession, TheHostsConnectionClosedWhileTheServerIsFullDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    TakenServerRoom room(displayName_);
    ASSERT_FALSE(room.Empty());
    XKillClient(display_, cover);
    XSync(display_, False);
    const auto until = std::chrono::steady_clock::now() + kQuietTime;
    while (host_->Running() && std::chrono::steady_clock::now() < until) room.Take();
    const bool hostRuns = host_->Running();
    room.GiveBack();
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password; the host "
                                    << (hostRuns ? "runs" : "has ended") << "\n" << ErrorText();
}

// As above, up to the host started again in its place trying to connect while the same program
// keeps the server full.
class HostWaitingForRoom : public LockedShowSession {
protected:
    void SetUp() override {
        LockedShowSession::SetUp();
        if (HasFatalFailure()) return;
        show_ = ShowWindowOnScreen();
        ASSERT_NE(show_, 0u);
        first_ = *Show();
        ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show_)); })) << "the host has no cover under the locked show";
        const Window cover = WindowUnder(show_);
        room_.emplace(displayName_);
        ASSERT_FALSE(room_->Empty());
        XKillClient(display_, cover);
        XSync(display_, False);
        ASSERT_TRUE(WaitUntil([&] {
            room_->Take();
            return Said("the host connects again") == 1;
        })) << ErrorText();
    }

    // A show other than the first has its window on the screen.
    bool NewShowOnScreen() {
        return WaitUntil([&] {
            const std::optional<pid_t> now = Show();
            return now && *now != first_ && platform::ViewableWindowOfProcess(display_, *now) != 0;
        });
    }

    Window show_ = 0;
    pid_t first_ = 0;
    std::optional<TakenServerRoom> room_;
};

// As above, and the same program then closes the locked show's connection too while the host,
// started again in its place, still finds no room. While the server is full no program can hold
// the input for the lock (a limit of X11), but the host keeps trying for as long as the server is
// there: once there is room it covers and holds the screen and starts the show again.
TEST_F(HostWaitingForRoom, TheShowsConnectionClosedIsStartedAgainOnceItConnects) {
    XKillClient(display_, show_);
    XSync(display_, False);
    const auto until = std::chrono::steady_clock::now() + kQuietTime;
    while (host_->Running() && std::chrono::steady_clock::now() < until) room_->Take();
    const bool hostRuns = host_->Running();
    room_->GiveBack();
    ASSERT_TRUE(hostRuns) << "the host gave up while the server was full\n" << ErrorText();
    ASSERT_TRUE(NewShowOnScreen()) << "the show is not started again\n" << ErrorText();
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

// As above, the same program stopping the locked show (SIGSTOP) while the host waits for room, and
// then letting the room go: the host that connects at last ends the stopped show and starts it
// again, whose password ends the lock.
TEST_F(HostWaitingForRoom, TheShowStoppedIsStartedAgainOnceItConnects) {
    ASSERT_EQ(kill(first_, SIGSTOP), 0);
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) room_->Take();
    room_->GiveBack();
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    ASSERT_TRUE(NewShowOnScreen()) << "the stopped show is not started again\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

// Whether signal waits, blocked, for process pid.
bool SignalPending(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("ShdPnd:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// As above, the same program asking the host to end (SIGTERM) while it waits for room: the host
// that connects at last still goes on with the lock, starts the show again when its connection is
// closed too, and ends only after the password.
TEST_F(HostWaitingForRoom, ATerminationRequestEndsTheHostOnlyAfterThePassword) {
    ASSERT_EQ(kill(host_->Pid(), SIGTERM), 0);
    const bool pending = WaitUntil([&] {
        room_->Take();
        return SignalPending(host_->Pid(), SIGTERM) || Said("a termination request came") == 1 || !host_->Running();
    });
    room_->GiveBack();
    ASSERT_TRUE(pending && host_->Running()) << "the host ended as it waited for room\n" << ErrorText();
    ASSERT_TRUE(WaitUntil([&] { return Said("a termination request came") == 1; })) << ErrorText();
    XKillClient(display_, show_);
    XSync(display_, False);
    ASSERT_TRUE(NewShowOnScreen()) << "the show is not started again\n" << ErrorText();
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
    EXPECT_TRUE(WaitUntil([&] { return !host_->Running(); })) << "the host asked to end stays after the lock\n" << ErrorText();
}

// Another program of the user's closes the host's X connection (as xkill does) and kills the locked
// show at once, before the host has started again in its place: the new host finds its show gone
// and starts it again. Until the new host connects no program holds the input (a limit of X11).
TEST_F(LockedShowSession, TheShowKilledAsTheHostsConnectionIsClosedIsStartedAgain) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const pid_t first = *Show();
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    XKillClient(display_, WindowUnder(show));
    XSync(display_, False);
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<pid_t> now = Show();
        return now && *now != first && platform::ViewableWindowOfProcess(display_, *now) != 0;
    })) << "the show is not started again; the host " << (host_->Running() ? "runs" : "has ended") << "\n"
        << ErrorText();
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

// Another program of the user's takes the execute permission off the host's program file, changing
// none of its bytes, and closes the host's X connection: the host cannot start again in its own
// place and leaves the locked show to itself, which holds the screen until its password.
TEST_F(LockedShowSession, TheHostsProgramMadeNotExecutableWhenItsConnectionIsClosedDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    const fs::path program = fs::read_symlink("/proc/" + std::to_string(host_->Pid()) + "/exe");
    const fs::perms mode = fs::status(program).permissions();
    fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    XKillClient(display_, cover);
    XSync(display_, False);
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password; the host "
                                    << (host_->Running() ? "runs" : "has ended") << "\n" << ErrorText();
    fs::permissions(program, mode);
}

// Another program of the user's removes the folder of the host's autostart entry while a locked
// show runs (the host, its entry gone, stays for the show), then closes the host's X connection (as
// xkill does) and the show's: the host starting again in its own place goes on without that
// folder's watch and starts the show again.
TEST_F(LockedShowSession, TheAutostartFolderRemovedBeforeTheHostsConnectionIsClosedDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    fs::remove_all(fs::path(Entry()).parent_path());
    ASSERT_TRUE(WaitUntil([&] { return Said("the locked show stays until its password is given") == 1; })) << ErrorText();
    XKillClient(display_, WindowUnder(show));
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return Said("the host connects again") == 1; })) << ErrorText();
    WaitUntil([&] { return !host_->Running() || CoversTheScreen(WindowUnder(show)); });
    XKillClient(display_, show);
    XSync(display_, False);
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password; the host "
                                    << (host_->Running() ? "runs" : "has ended") << "\n" << ErrorText();
}

// Another program that has the display and nothing else closes the host's X connection (as xkill
// does) and then each new connection of the host's process as soon as the server lists it (the
// X-Resource extension names every local client's process), before the host has covered the screen
// again, and at last the locked show's: the host starts again in its place at each loss, whatever
// it was doing, and once left alone covers the screen and starts the show again.
TEST_F(LockedShowSession, TheHostsNewConnectionClosedAtOnceDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    XKillClient(display_, WindowUnder(show));
    XSync(display_, False);
    int asked = 0;
    const auto until = std::chrono::steady_clock::now() + kQuietTime;
    while (host_->Running() && std::chrono::steady_clock::now() < until) asked += CloseConnectionsOf(display_, host_->Pid());
    const bool hostRuns = host_->Running();
    // Left alone, a host that stayed covers the screen again.
    WaitUntil([&] { return !host_->Running() || CoversTheScreen(WindowUnder(show)); });
    XKillClient(display_, show);
    XSync(display_, False);
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password; the host " << (hostRuns ? "ran on" : "ended")
                                    << " after " << asked << " closes of its connections were asked\n" << ErrorText();
}

// The session bus daemon this test runs on: a child of the program that started the test with it.
std::optional<pid_t> SessionBusDaemon() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        std::string name, line;
        std::getline(std::ifstream(entry.path() / "comm"), name);
        std::getline(std::ifstream(entry.path() / "stat"), line);
        const std::size_t end = line.rfind(')');
        if (!std::isdigit(static_cast<unsigned char>(pid.front())) || name != "dbus-daemon" || end == std::string::npos) continue;
        if (std::atoi(line.c_str() + end + 4) == getppid()) return std::stoi(pid);
    }
    return std::nullopt;
}

// Another program of the user's stops the session bus's daemon (SIGSTOP: a process of the user's,
// not the lock's), which then answers no one, closes the host's X connection (as xkill does) and,
// once the host has started again in its place, the locked show's: the host covers and holds the
// screen again without waiting for the bus, and starts the show again.
TEST_F(LockedShowSession, ASessionBusThatAnswersNoOneDoesNotHoldTheHostBackFromTheLock) {
    const std::optional<pid_t> bus = SessionBusDaemon();
    if (!bus) GTEST_SKIP() << "no session bus of the test's own";
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const pid_t first = *Show();
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    ASSERT_EQ(kill(*bus, SIGSTOP), 0);
    XKillClient(display_, WindowUnder(show));
    XSync(display_, False);
    const bool tries = WaitUntil([&] { return Said("the host connects again") == 1; });
    const bool covered = tries && WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); });
    if (covered) {
        XKillClient(display_, show);
        XSync(display_, False);
    }
    const bool desktopGetsKeys = covered && DesktopGetsKeys();
    // The new show itself asks the bus as it comes up: it comes once the bus answers again.
    kill(*bus, SIGCONT);
    ASSERT_TRUE(tries) << ErrorText();
    ASSERT_TRUE(covered) << "the host started again in its place does not cover the screen\n" << ErrorText();
    EXPECT_FALSE(desktopGetsKeys) << "the desktop gets keys without the password\n" << ErrorText();
    EXPECT_TRUE(WaitUntil([&] {
        const std::optional<pid_t> now = Show();
        return now && *now != first && platform::ViewableWindowOfProcess(display_, *now) != 0;
    })) << "the show is not started again\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

}  // namespace
