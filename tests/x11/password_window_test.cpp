// The password window of a locked show and the keys that reach it, changed by another program that
// has the display and nothing else. Each case runs bare and under a window manager.
#include "tests/x11/screen_lock_fixture.h"

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::ScreenLock;
using testsupport::WaitUntil;

class PasswordWindowChanged : public ScreenLock {
protected:
    // Opens the password window, lets another program change it once it is on the screen, and
    // gives the password as a person does.
    bool PasswordEndsTheShowAfter(void (*change)(Display*, Window)) {
        StartShow();
        if (!OpenPasswordWindow()) return false;
        // Seen as it happens: the show may bring its window back before the screen is looked at.
        const Window window = SmallWindow();
        XSelectInput(display_, window, StructureNotifyMask);
        change(display_, window);
        XSync(display_, False);
        EXPECT_TRUE(WaitUntil(
            [&] {
                XEvent gone;
                return XCheckWindowEvent(display_, window, StructureNotifyMask, &gone) && gone.type == UnmapNotify;
            },
            5s))
            << "the password window stays on the screen";
        return TypeRightPassword();
    }
};

// Another program unmaps the password window (under a window manager, the frame it lies in) as
// soon as it is on the screen: the show, which waits for its answer, brings it back, or the user
// would be locked out for as long as the show runs.
TEST_P(PasswordWindowChanged, AnUnmappedPasswordWindowStillTakesThePassword) {
    EXPECT_TRUE(PasswordEndsTheShowAfter([](Display* display, Window window) { XUnmapWindow(display, window); }));
}

// As above, the password window destroyed (under a window manager, with the frame it lies in):
// the show waits no longer for the answer of a window that is gone, and the next key opens another.
TEST_P(PasswordWindowChanged, ADestroyedPasswordWindowStillTakesThePassword) {
    EXPECT_TRUE(PasswordEndsTheShowAfter([](Display* display, Window window) { XDestroyWindow(display, window); }));
}

// As above, the password window put into a window of another program's that is not mapped: the
// show puts it back under the root, where it is seen and takes the password.
TEST_P(PasswordWindowChanged, APasswordWindowPutIntoAnotherProgramsWindowStillTakesThePassword) {
    EXPECT_TRUE(PasswordEndsTheShowAfter([](Display* display, Window window) {
        const Window hidden = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XReparentWindow(display, window, hidden, 0, 0);
    }));
}

// As above for a message over the show (a damaged picture's), unmapped: the show, which waits for
// its answer, shows it again, and once it is answered the password is asked.
TEST_P(PasswordWindowChanged, AnUnmappedMessageLeavesThePasswordToBeGiven) {
    temp.Write("a2.bmp", "not a picture");
    StartShowOnly();
    ASSERT_TRUE(WaitUntil([&] { return DialogShown(); }, 30s)) << "the damaged picture's message";
    XUnmapWindow(display_, SmallWindow());
    XSync(display_, False);
    EXPECT_TRUE(TypeRightPassword()) << "the password no longer reaches the show";
}

// Another program gives the keyboard's focus to a window of its own, as fast as it can, while the
// user types the password: a key with the focus outside the show, which would come to the show's
// full-screen window that the open password window keeps from input, still reaches the password
// window, also with no window manager that gives the focus back.
TEST_P(PasswordWindowChanged, TheFocusTakenByAnotherProgramLetsThePasswordIn) {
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

// Another program gives the keys of the password's letters the symbol of another letter (the
// server's keyboard mapping is any client's to change, and the change stays after that program has
// gone); the user presses the same keys as before. The show reads the keys through the mapping as
// it is now: unless the mapping comes back, the password is never right, and the user is locked out
// for good.
TEST_P(ScreenLock, TheKeyboardMappingChangedByAnotherProgramLetsThePasswordIn) {
    StartShow();
    std::vector<KeyCode> keys;
    for (const char* name : {"s", "e", "c", "r", "e", "t", "Return"}) keys.push_back(XKeysymToKeycode(display_, XStringToKeysym(name)));
    Display* const other = XOpenDisplay(DisplayString(display_));
    ASSERT_NE(other, nullptr);
    for (std::size_t letter = 0; letter + 1 < keys.size(); ++letter) {
        int perKey = 0;
        KeySym* const symbols = XGetKeyboardMapping(other, keys[letter], 1, &perKey);
        std::fill(symbols, symbols + perKey, XK_x);
        XChangeKeyboardMapping(other, keys[letter], perKey, symbols, 1);
        XFree(symbols);
    }
    XCloseDisplay(other);
    // The same keys, as a person presses them, until the show ends.
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (!OpenPasswordWindow()) return false;
            for (const KeyCode key : keys) {
                XTestFakeKeyEvent(display_, key, True, 0);
                XTestFakeKeyEvent(display_, key, False, 0);
            }
            XFlush(display_);
            return ShowEnds(3s);
        },
        30s))
        << "the password typed on the keys it was typed on before does not end the show";
}

INSTANTIATE_TEST_SUITE_P(Desktop, PasswordWindowChanged, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWindowManager" : "Bare"; });

}  // namespace
