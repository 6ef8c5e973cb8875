// A locked show under the host: the desktop stays covered and held until the password, whatever
// ends the show or the host, or changes the host's cover.
#include "tools/idlehost/tests/locked_show_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace idlehosttest;

// Killed, crashed or ended by another program, a locked show starts again; between the two the
// host covers the screen and takes the keyboard and the pointer, so that no key typed meanwhile
// reaches the desktop, and it goes on when the show keeps failing. Another program's grab in the
// moment the server lets the dead show's grabs go, before the host's, is the one gap X leaves.
TEST_F(LockedShowSession, BetweenALockedShowAndItsRestartTheDesktopStaysCoveredAndHeld) {
    Gap grabs;
    for (int round = 1; round <= 7; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Gap gap = KillShowAndWatch(round % 3 == 0 ? SIGTERM : round % 2 == 0 ? SIGKILL : SIGSEGV);
        EXPECT_EQ(desktop_->KeysTyped(), 0) << "keys reach the desktop between the shows";
        EXPECT_EQ(gap.uncoveredLooks, 0) << "the desktop shows between the shows";
        grabs.keyboardGrabs += gap.keyboardGrabs;
        grabs.pointerGrabs += gap.pointerGrabs;
    }
    EXPECT_EQ(Said("the locked show keeps ending without the password; the screen stays covered and held"), 1) << ErrorText();
    EXPECT_EQ(Said("the screen is not locked until"), 0) << "a new show takes the host's hold for another program's\n" << ErrorText();
    RecordProperty("keyboard_grabs_between_shows", grabs.keyboardGrabs);
    RecordProperty("pointer_grabs_between_shows", grabs.pointerGrabs);
    std::cout << "another program's grabs between the shows in 7 restarts: keyboard " << grabs.keyboardGrabs << ", pointer "
              << grabs.pointerGrabs << "\n";

    // Unlocked, the desktop gets its keys again.
    ASSERT_TRUE(EndShowWithPassword()) << "the password does not end the show";
    EXPECT_TRUE(WaitUntil([&] {
        desktop_->Type();
        return desktop_->KeysTyped() > 0;
    })) << "the desktop gets no keys after the password";
}

// A locked show ends only through its password: asked to end, the host stays while it runs,
// still starts it again when it fails, and ends after it.
class HostEndingUnderALockedShow : public LockedShowSession, public testing::WithParamInterface<const char*> {};

TEST_P(HostEndingUnderALockedShow, LeavesTheLockedShowToItsPassword) {
    const std::string ending = GetParam();
    if (ending == "autostart entry removed") fs::remove(Entry());
    else kill(host_->Pid(), ending == "SIGTERM" ? SIGTERM : SIGHUP);
    ASSERT_TRUE(WaitUntil([&] { return Said("the locked show stays until its password is given") == 1; })) << ErrorText();
    const pid_t show = *Show();
    // The host still holds the lock after it said so: its cover, unmapped, is put back under the show.
    const Window window = ShowWindowOnScreen();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(window)); })) << "the host has no cover under the locked show";
    XUnmapWindow(display_, WindowUnder(window));
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(window)); })) << "the host no longer holds the lock\n"
                                                                                  << ErrorText();
    ASSERT_TRUE(fs::exists("/proc/" + std::to_string(show))) << "the host's end ends the locked show";
    KillShowAndWatch(SIGSEGV);
    ASSERT_TRUE(EndShowWithPassword()) << "the password does not end the show\n" << ErrorText();
    EXPECT_TRUE(WaitUntil([&] { return !host_->Running(); })) << "the host outlives the locked show it waited for";
    host_.reset();
}

INSTANTIATE_TEST_SUITE_P(LockedDesktop, HostEndingUnderALockedShow, testing::Values("SIGTERM", "SIGHUP", "autostart entry removed"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A show that locks the desktop and ends without the password, killed or ended by another
// program, starts again at once: the idle time-out, an hour away by then, cannot be what starts it.
TEST_F(LockedShowSession, ALockedShowThatEndsWithoutThePasswordStartsAgainAtOnce) {
    for (const int ending : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(strsignal(ending));
        const pid_t show = *Show();
        ASSERT_EQ(kill(show, ending), 0);
        EXPECT_TRUE(WaitUntil([&] { return Show() && *Show() != show && ShowOnScreen(); }))
            << "the desktop is left open";
    }
}

// Another program closes the host's X connection and then the show's (as xkill does to the
// client of a window it names; no signal is needed, only the display): the X session goes on, and
// so does the lock: the host connects again, and the show starts again when its connection goes.
TEST_F(LockedShowSession, TheHostsAndTheShowsConnectionsClosedByAnotherProgramLeaveNoKeyToTheDesktop) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const pid_t showPid = *Show();
    // The host puts its cover under the show once it sees the show's window.
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    XKillClient(display_, cover);
    XSync(display_, False);
    const std::string reconnected = "the connection to the X server went; the host connects again and goes on with the locked show";
    ASSERT_TRUE(WaitUntil([&] { return Said(reconnected) == 1; })) << ErrorText();
    // The new connection may get the old one's range of ids, and so the old cover's id.
    EXPECT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host does not cover the screen again";
    EXPECT_TRUE(host_->Running());
    XKillClient(display_, show);
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return Show() && *Show() != showPid && ShowOnScreen(); })) << "no new show\n" << ErrorText();
    EXPECT_EQ(KeysReachingTheDesktop(), 0) << "keys reach the desktop";
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock";
}

// Another program stops (SIGSTOP) the locked show: stopped, it holds its grabs and its windows
// but answers nothing, so a window that then comes over the screen would stay, and no key would
// bring the password window. The host ends it and starts it again.
TEST_F(LockedShowSession, AStoppedLockedShowIsEndedAndTheScreenStaysCoveredAndUnlockable) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    const pid_t show = *Show();
    ASSERT_EQ(kill(show, SIGSTOP), 0);
    ASSERT_TRUE(WaitUntil([&] { return Show() && *Show() != show && ShowOnScreen(); })) << "the stopped show stays\n" << ErrorText();
    desktop_->Raise();
    EXPECT_TRUE(WaitUntil([&] { return Covered(); }, kQuietTime)) << "a window stays over the lock";
    EXPECT_EQ(KeysReachingTheDesktop(), 0);
    EXPECT_EQ(Said("the locked show was stopped; it is ended and starts again"), 1) << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock";
}

// Another program changes the host's black cover under the locked show as any client may change
// another's window: it destroys it, makes it small, puts it into a small window of its own or
// shapes it to a corner; the show is then killed.
// The user loses the screen: the desktop, with what its windows show, is seen until the new show is up.
class HostCoverChanged : public LockedShowSession, public testing::WithParamInterface<const char*> {};

TEST_P(HostCoverChanged, TheDesktopStaysCoveredBetweenTheShows) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    // The host puts its cover under the show once it sees the show's window.
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    const std::string change = GetParam();
    if (change == "unmapped") XUnmapWindow(display_, cover);
    else if (change == "destroyed") {
        XDestroyWindow(display_, cover);
    } else if (change == "made small") {
        XMoveResizeWindow(display_, cover, 0, 0, 10, 10);
    } else if (change == "reparented") {
        const Window small = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XLowerWindow(display_, small);
        XMapWindow(display_, small);
        XReparentWindow(display_, cover, small, 0, 0);
    } else {
        XRectangle corner{0, 0, 10, 10};
        XShapeCombineRectangles(display_, cover, ShapeBounding, 0, 0, &corner, 1, ShapeSet, Unsorted);
    }
    XSync(display_, False);
    // Put back at once, as the host sees the change: a kill that comes before it can see it finds
    // the change in place, as with any other program that is slower than the attacker.
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the cover is not put back";
    const Gap gap = KillShowAndWatch(SIGKILL);
    EXPECT_EQ(gap.uncoveredLooks, 0) << "the desktop shows between the shows";
    EXPECT_EQ(desktop_->KeysTyped(), 0);
}

INSTANTIATE_TEST_SUITE_P(LockedDesktop, HostCoverChanged, testing::Values("unmapped", "destroyed", "made small", "reparented", "shaped"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Another program of the user's removes the stored password while a locked show runs: the show
// no longer asks it, and the next key ends the show, which the host takes for the password.
// The user loses the lock: the desktop gets the keys without the password.
TEST_F(LockedShowSession, TheStoredPasswordRemovedDuringALockedShowDoesNotEndIt) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    ASSERT_TRUE(fs::remove(target->Windows() + "/scrsave.pwd"));
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop is open without the password\n" << ErrorText();
}

// Another program names a program that ends at once with status 0 as SCRNSAVE.EXE while a locked
// show runs, closes the host's X connection (the host starts again and reads the store anew) and
// kills the show: the host starts the named program in its place and takes its end for the password.
// The user loses the lock: the desktop gets its keys without the password.
TEST_F(LockedShowSession, AScreenSaverProgramChangedDuringALockedShowDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    ASSERT_TRUE(SetDesktopValue("SCRNSAVE.EXE", "/bin/true"));
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host has no cover under the locked show";
    const Window cover = WindowUnder(show);
    XKillClient(display_, cover);
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return Said("the host connects again and goes on with the locked show") == 1; })) << ErrorText();
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(WindowUnder(show)); })) << "the host does not cover the screen again";
    kill(*Show(), SIGKILL);
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
}

}  // namespace
