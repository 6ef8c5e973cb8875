// The password window of a locked show, changed by another program that has the display and
// nothing else. Each case runs bare and under a window manager.
#include "tests/x11/screen_lock_fixture.h"

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::WaitUntil;

class PasswordWindowChanged : public testsupport::ScreenLock {
protected:
    // Opens the password window, lets another program change it once it is on the screen, and
    // gives the password as a person does.
    bool PasswordEndsTheShowAfter(void (*change)(Display*, Window)) {
        StartShow();
        if (!OpenPasswordWindow()) return false;
        change(display_, SmallWindow());
        XSync(display_, False);
        EXPECT_TRUE(WaitUntil([&] { return !DialogShown(); }, 5s)) << "the password window stays on the screen";
        return TypeRightPassword();
    }
};

// Another program unmaps the password window as soon as it is on the screen. It shows that the
// show, which maps again only its full-screen window, leaves its password window off the screen
// and waits for it: no key brings another, and the user is locked out for as long as the show runs.
TEST_P(PasswordWindowChanged, DISABLED_AnUnmappedPasswordWindowStillTakesThePassword) {
    EXPECT_TRUE(PasswordEndsTheShowAfter([](Display* display, Window window) { XUnmapWindow(display, window); }));
}

// As above, the password window destroyed (under a window manager, with the frame it lies in):
// the show still waits for the answer of a window that is gone.
TEST_P(PasswordWindowChanged, DISABLED_ADestroyedPasswordWindowStillTakesThePassword) {
    EXPECT_TRUE(PasswordEndsTheShowAfter([](Display* display, Window window) { XDestroyWindow(display, window); }));
}

// Another program gives the keyboard's focus to a window of its own, as fast as it can, while the
// user types the password. It shows that a key with the focus outside the show goes to the show's
// full-screen window, which the open password window keeps from input: with no window manager that
// gives the focus back, the password never arrives.
TEST_P(PasswordWindowChanged, DISABLED_TheFocusTakenByAnotherProgramLetsThePasswordIn) {
    StartShow();
    ASSERT_TRUE(OpenPasswordWindow());
    std::atomic<bool> stop = false;
    std::thread taker([&] {
        Display* const other = XOpenDisplay(DisplayString(display_));
        if (!other) return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        const Window own = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(other, own);
        while (!stop) {
            XSetInputFocus(other, own, RevertToParent, CurrentTime);
            XSync(other, False);
        }
        XCloseDisplay(other);
    });
    const bool ended = TypeRightPassword();
    stop = true;
    taker.join();
    EXPECT_TRUE(ended) << "the password does not reach the show";
}

INSTANTIATE_TEST_SUITE_P(Desktop, PasswordWindowChanged, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWindowManager" : "Bare"; });

}  // namespace
