// A locked show started again while another program changes what it meets: files, its names and
// its windows' names.
#include "tools/idlehost/tests/locked_show_fixture.h"
#include "tools/idlehost/tests/other_program_moves.h"

#include "platform/files/profile_file.h"

#include <atomic>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace idlehosttest;

// Another program of the user's changes what a show reads as it starts and then kills the locked
// show: the host starts it again, and the new show reads the password, the store and its
// single-instance claim anew. A new show that ends at once (its claim taken, a wallpaper layout
// value longer than it reads) ended otherwise than through the password: the lock stays.
class ShowStartChangedThenShowKilled : public LockedShowSession, public testing::WithParamInterface<const char*> {};

TEST_P(ShowStartChangedThenShowKilled, TheRestartedShowStillLocks) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    const pid_t show = *Show();
    const std::string change = GetParam();
    const std::string claim = AbstractNameOf(show);
    if (change == "password removed") {
        ASSERT_TRUE(fs::remove(target->Windows() + "/scrsave.pwd"));
    } else if (change == "password not required") {
        ASSERT_TRUE(SetDesktopValue("ScreenSaveUsePassword", "0"));
    } else if (change == "registry store damaged") {
        std::ofstream(target->Windows() + "/registry.ini") << "not a store\n";
    } else if (change == "wallpaper layout too long") {
        ASSERT_TRUE(SetDesktopValue("TileWallpaper", std::string(300, '0').c_str()));
    }
    // Closing the show's connection needs no signal, only the display.
    if (change == "instance claim taken as its connection closes") {
        XKillClient(display_, ShowWindowOnScreen());
        XSync(display_, False);
    } else {
        ASSERT_EQ(kill(show, SIGKILL), 0);
    }
    int claimTaken = -1;
    if (change.starts_with("instance claim taken")) {
        ASSERT_FALSE(claim.empty()) << "the show holds no single-instance name";
        claimTaken = TakeAbstractName(claim, kLimit);
        ASSERT_GE(claimTaken, 0) << "the dead show's name stays taken";
    }
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    if (claimTaken >= 0) close(claimTaken);
}

INSTANTIATE_TEST_SUITE_P(LockedDesktop, ShowStartChangedThenShowKilled,
                         testing::Values("password removed", "password not required", "registry store damaged",
                                         "instance claim taken", "instance claim taken as its connection closes",
                                         "wallpaper layout too long"),
                         ChangeName);

// Another program of the user's removes the stored password, or switches it off, and kills the
// locked show. The host carries the lock into the show it starts again: that show locks with the
// password stored when the lock began, which opens it.
class PasswordGoneThenShowKilled : public LockedShowSession, public testing::WithParamInterface<const char*> {
protected:
    // Takes the password away as the case says, kills the show and waits for the next on the screen.
    void TakePasswordAwayAndKillTheShow() {
        ASSERT_NE(ShowWindowOnScreen(), 0u);
        const pid_t show = *Show();
        if (std::string(GetParam()) == "password removed") ASSERT_TRUE(fs::remove(target->Windows() + "/scrsave.pwd"));
        else ASSERT_TRUE(SetDesktopValue("ScreenSaveUsePassword", "0"));
        ASSERT_EQ(kill(show, SIGKILL), 0);
        ASSERT_TRUE(WaitUntil([&] {
            const std::optional<pid_t> now = Show();
            return now && *now != show && platform::ViewableWindowOfProcess(display_, *now) != 0;
        })) << "no new show\n" << ErrorText();
    }
};

TEST_P(PasswordGoneThenShowKilled, TheUserStillUnlocksWithThePassword) {
    ASSERT_NO_FATAL_FAILURE(TakePasswordAwayAndKillTheShow());
    EXPECT_TRUE(EndShowWithPassword()) << "neither a key nor the password ends the lock\n" << ErrorText();
}

// The same with a projector named in the settings besides, whose show watches the input through
// the server's raw events, which no grab holds back: a key only asks for the password.
TEST_P(PasswordGoneThenShowKilled, AProjectorNamedBesidesDoesNotOpenTheDesktop) {
    const std::string projector = target->App() + "/projector";
    std::ofstream(projector) << "#!/bin/sh\nexec sleep 600\n";
    fs::permissions(projector, fs::perms::owner_all);
    ASSERT_TRUE(platform::WriteProfileString("GLOWMAR", "FlashFileName", "projector", target->Windows() + "/GLOWMAR.INI"));
    ASSERT_NO_FATAL_FAILURE(TakePasswordAwayAndKillTheShow());
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(LockedDesktop, PasswordGoneThenShowKilled, testing::Values("password removed", "password not required"),
                         ChangeName);

// Another program kills the locked show and stops the new one at each moment of its start (just
// after its start, before its window comes, as it comes, once it holds the input), typing into the
// desktop meanwhile: the desktop gets no key and stays covered, and the password still ends the lock.
TEST_F(LockedShowSession, ANewShowStoppedAtAnyMomentOfItsStartLeavesTheDesktopCoveredAndHeld) {
    for (const int delay : {0, 5, 20, 50, 100, 200, 400, 800, 1500}) {
        SCOPED_TRACE("stopped " + std::to_string(delay) + " ms after its start");
        ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << ErrorText();
        const pid_t show = *Show();
        ASSERT_EQ(kill(show, SIGKILL), 0);
        std::optional<pid_t> next;
        int uncovered = 0;
        ASSERT_TRUE(WaitUntil([&] {
            desktop_->Type();
            uncovered += !Covered();
            return (next = Show()) && *next != show;
        })) << ErrorText();
        const auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay);
        while (std::chrono::steady_clock::now() < stopAt) {
            desktop_->Type();
            uncovered += !Covered();
        }
        kill(*next, SIGSTOP);
        int refusedInARow = 0;
        EXPECT_TRUE(WaitUntil([&] {
            for (int look = 0; look < 50; ++look) {
                desktop_->Type();
                const DesktopProgram::Grabs grabs = desktop_->Grab();
                refusedInARow = grabs.keyboard || grabs.pointer ? 0 : refusedInARow + 1;
                uncovered += !Covered();
            }
            const std::optional<pid_t> now = Show();
            return now && *now != *next && platform::ViewableWindowOfProcess(display_, *now) != 0 && refusedInARow >= 100;
        })) << "no new show after the stopped one\n" << ErrorText();
        EXPECT_EQ(desktop_->KeysTyped(), 0) << "keys reach the desktop";
        EXPECT_EQ(uncovered, 0) << "the desktop shows";
    }
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

// Another program names its own window as the new show's (_NET_WM_PID, a property any client may
// set) as soon as the host has started it. The host knows the show's windows by the process the X
// server says made them: that window neither comes over the cover nor keeps the input from the
// show, whose password still ends the lock.
TEST_F(LockedShowSession, AWindowNamedForTheNewShowNeitherUncoversNorLocksOutTheUser) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    const pid_t show = *Show();
    ASSERT_EQ(kill(show, SIGKILL), 0);
    std::optional<pid_t> next;
    ASSERT_TRUE(WaitUntil([&] { return (next = Show()) && *next != show; })) << "no new show";
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    const unsigned long named = static_cast<unsigned long>(*next);
    XChangeProperty(display_, desktop_->WindowId(), pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&named), 1);
    XSync(display_, False);
    // Until the new show's own window covers the screen, and a while after.
    int seen = 0, coveredInARow = 0;
    WaitUntil([&] {
        for (int look = 0; look < 50; ++look) {
            const bool covered = !DesktopSeen();
            seen += !covered;
            coveredInARow = covered ? coveredInARow + 1 : 0;
        }
        return coveredInARow >= 200 && ShowCoversTheScreen(*next);
    });
    EXPECT_EQ(seen, 0) << "the desktop is seen while the new show starts";
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the show\n" << ErrorText();
}

// Another program that has the display and nothing else closes the locked show's connection (as
// xkill does) and takes the _NET_WM_PID property off each window of the new show as soon as it is
// made: the host knows the show's windows by the process the X server says made them, hands the
// new show the input, and the password opens the lock.
TEST_F(LockedShowSession, TheNewShowsWindowUnnamedByAnotherProgramStillTakesThePassword) {
    const Window old = ShowWindowOnScreen();
    ASSERT_NE(old, 0u);
    const pid_t show = *Show();
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    XKillClient(display_, old);
    XSync(display_, False);
    std::optional<pid_t> next;
    int unnamed = 0;
    // Until the new show has been on the screen a while, looking as fast as it can.
    const auto until = std::chrono::steady_clock::now() + kQuietTime;
    while (std::chrono::steady_clock::now() < until) {
        if (!next || *next == show) {
            next = Show();
            continue;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) continue;
        for (unsigned i = 0; i < count; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                                   &data) == Success &&
                data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(*next)) {
                XDeleteProperty(display_, children[i], pidAtom);
                ++unnamed;
            }
            if (data) XFree(data);
        }
        XFree(children);
        XSync(display_, False);
    }
    ASSERT_GT(unnamed, 0) << "no window of a new show\n" << ErrorText();
    EXPECT_TRUE(EndShowWithPassword()) << "the password does not end the lock\n" << ErrorText();
}

// Another program that has the display and nothing else kills the locked show and, for as long as
// the user types the password, takes the new show's mark that it asks for the input (a property any
// client may delete) off every window as fast as it can: the host must still let the new show
// have the keys, or the password never reaches it.
TEST_F(LockedShowSession, TheNewShowsAskForTheInputTakenAwayStillLetsThePasswordIn) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    const pid_t show = *Show();
    std::atomic<bool> stop{false};
    std::atomic<int> taken{0};
    std::thread taker([&] {
        Display* const other = XOpenDisplay(displayName_.c_str());
        if (!other) return;
        const Atom mark = XInternAtom(other, "SCREEN_SAVER_INPUT_ASKED", False);
        const std::function<void(Window, int)> takeOff = [&](Window window, int depth) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(other, window, &root, &parent, &children, &count)) return;
            for (unsigned i = 0; i < count; ++i) {
                XDeleteProperty(other, children[i], mark);
                if (depth > 0) takeOff(children[i], depth - 1);
            }
            if (children) XFree(children);
        };
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        while (!stop) {
            takeOff(DefaultRootWindow(other), 2);
            XSync(other, False);
            ++taken;
            // The windows found, taken off again and again between the looks.
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count)) continue;
            for (int again = 0; again < 200; ++again) {
                for (unsigned i = 0; i < count; ++i) XDeleteProperty(other, children[i], mark);
                XFlush(other);
            }
            if (children) XFree(children);
        }
        XCloseDisplay(other);
    });
    ASSERT_EQ(kill(show, SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<pid_t> now = Show();
        return now && *now != show && platform::ViewableWindowOfProcess(display_, *now) != 0;
    })) << "no new show\n" << ErrorText();
    const bool ended = EndShowWithPassword();
    stop = true;
    taker.join();
    ASSERT_GT(taken.load(), 0);
    EXPECT_TRUE(ended) << "the password does not end the lock\n" << ErrorText();
}

}  // namespace
