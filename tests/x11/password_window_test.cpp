// The password window of a locked show, changed by another program that has the display and
// nothing else. Each case runs bare and under a window manager.
#include "tests/x11/screen_lock_fixture.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenLock;
using testsupport::WaitUntil;

// Another program unmaps the password window as soon as it is on the screen. It shows that the
// show, which maps again only its full-screen window, leaves its password window off the screen
// and waits for it: no key brings another, and the user is locked out for as long as the show runs.
TEST_P(ScreenLock, DISABLED_APasswordWindowUnmappedByAnotherProgramStillTakesThePassword) {
    StartShow();
    ASSERT_TRUE(OpenPasswordWindow());
    XUnmapWindow(display_, SmallWindow());
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return !DialogShown(); }, 5s));
    EXPECT_TRUE(TypeRightPassword()) << "the password no longer reaches the show";
}

// As above, the password window destroyed (under a window manager, with the frame it lies in):
// the show still waits for the answer of a window that is gone.
TEST_P(ScreenLock, DISABLED_APasswordWindowDestroyedByAnotherProgramStillTakesThePassword) {
    StartShow();
    ASSERT_TRUE(OpenPasswordWindow());
    XDestroyWindow(display_, SmallWindow());
    XSync(display_, False);
    ASSERT_TRUE(WaitUntil([&] { return !DialogShown(); }, 5s));
    EXPECT_TRUE(TypeRightPassword()) << "the password no longer reaches the show";
}

// Bare and under a window manager: the suite's instantiation is in screen_lock_test.cpp.

}  // namespace
