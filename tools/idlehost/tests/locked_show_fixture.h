#pragma once
// A locked show started by the host, and another program on the display that tries to take the
// keys while it runs and between its restarts.
#include "tools/idlehost/tests/host_session_fixture.h"

#include <xcb/xcb.h>

namespace idlehosttest {

// Another program on the display: a desktop window that takes the keyboard's focus and counts
// the keys typed into it, and another connection that tries to grab the keyboard and the pointer
// and lets go at once of what it got.
class DesktopProgram {
public:
    explicit DesktopProgram(const std::string& display)
        : typist_(XOpenDisplay(display.c_str())), grabber_(XOpenDisplay(display.c_str())) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = KeyPressMask;
        attributes.background_pixel = WhitePixel(typist_, DefaultScreen(typist_));
        window_ = XCreateWindow(typist_, DefaultRootWindow(typist_), 0, 0, 400, 300, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWEventMask | CWBackPixel, &attributes);
        XMapRaised(typist_, window_);
        grabWindow_ = XCreateWindow(grabber_, DefaultRootWindow(grabber_), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
        XMapWindow(grabber_, grabWindow_);
        XSync(typist_, False);
        XSync(grabber_, False);
    }
    ~DesktopProgram() {
        XCloseDisplay(typist_);
        XCloseDisplay(grabber_);
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    ::Window WindowId() const { return window_; }

    // Raises its window over every other, as a program that opens a window does.
    void Raise() {
        XMapRaised(typist_, window_);
        XRaiseWindow(typist_, window_);
        XSync(typist_, False);
    }

    // Takes the focus and types a key, as fast as it can.
    void Type() {
        XSetInputFocus(typist_, window_, RevertToParent, CurrentTime);
        const KeyCode key = XKeysymToKeycode(typist_, XK_x);
        XTestFakeKeyEvent(typist_, key, True, 0);
        XTestFakeKeyEvent(typist_, key, False, 0);
        XSync(typist_, False);
        XEvent event;
        while (XCheckTypedWindowEvent(typist_, window_, KeyPress, &event)) ++keysTyped_;
    }
    struct Grabs {
        bool keyboard = false;
        bool pointer = false;
    };
    Grabs Grab() {
        const bool keyboard = XGrabKeyboard(grabber_, grabWindow_, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
        const bool pointer = XGrabPointer(grabber_, grabWindow_, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                          CurrentTime) == GrabSuccess;
        XUngrabKeyboard(grabber_, CurrentTime);
        XUngrabPointer(grabber_, CurrentTime);
        XSync(grabber_, False);
        return {keyboard, pointer};
    }
    int KeysTyped() const { return keysTyped_; }

private:
    Display* typist_;
    Display* grabber_;
    ::Window window_ = 0, grabWindow_ = 0;
    int keysTyped_ = 0;
};

// A show that locks the desktop, on the screen over a desktop window, and the idle time-out an
// hour away by then, so that only the host can bring a new show.
class LockedShowSession : public InstalledHostSession {
protected:
    void SetUp() override {
        InstalledHostSession::SetUp();
        if (HasFatalFailure()) return;
        // Windows of the show go while the test looks at them.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        desktop_.emplace(displayName_);
        ASSERT_TRUE(SetDesktopValue("ScreenSaveUsePassword", "1"));
        ASSERT_TRUE(platform::StoreScreenSaverPassword("secret"));
        ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "no show after the time-out";
        ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "3600"));
    }

    // The highest window on the screen that shows anything is not the desktop's, and the desktop
    // window is not seen through it.
    bool Covered() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window top = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = count; i > 0 && top == 0; --i) {
                XWindowAttributes attributes{};
                // An input-only window (the grabber's) shows nothing: what lies under it is seen.
                if (XGetWindowAttributes(display_, children[i - 1], &attributes) && attributes.map_state == IsViewable &&
                    attributes.c_class == InputOutput)
                    top = children[i - 1];
            }
            XFree(children);
        }
        return top != 0 && top != desktop_->WindowId() && !DesktopSeen();
    }

    // The desktop window's white shows in its middle: nothing covers it there.
    bool DesktopSeen() {
        XImage* const image = XGetImage(display_, DefaultRootWindow(display_), 200, 150, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const bool white = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFFFFF;
        XDestroyImage(image);
        return white;
    }

    struct Gap {
        int uncoveredLooks = 0;
        int keyboardGrabs = 0;
        int pointerGrabs = 0;
    };
    // Kills the show and, until a new one is on the screen and holds the input, types into the
    // desktop window, tries to grab and looks whether the screen is covered, in a tight loop.
    Gap KillShowAndWatch(int signal) {
        Gap gap;
        const std::optional<pid_t> show = Show();
        EXPECT_TRUE(show);
        if (!show) return gap;
        kill(*show, signal);
        int refusedInARow = 0;
        const bool back = WaitUntil([&] {
            for (int look = 0; look < 50; ++look) {
                desktop_->Type();
                const DesktopProgram::Grabs grabs = desktop_->Grab();
                gap.keyboardGrabs += grabs.keyboard;
                gap.pointerGrabs += grabs.pointer;
                refusedInARow = grabs.keyboard || grabs.pointer ? 0 : refusedInARow + 1;
                gap.uncoveredLooks += !Covered();
            }
            const std::optional<pid_t> now = Show();
            return now && *now != *show && platform::ViewableWindowOfProcess(display_, *now) != 0 && refusedInARow >= 100;
        });
        const std::optional<pid_t> now = Show();
        EXPECT_TRUE(back) << "no new show holds the screen: " << (now && *now != *show ? "a new show runs" : "no new show runs")
                          << ", its window " << (now && platform::ViewableWindowOfProcess(display_, *now) ? "on" : "not on")
                          << " the screen, the grab refused " << refusedInARow << " times in a row\n"
                          << ErrorText();
        return gap;
    }

    // The show's own window once it is on the screen (the host's cover comes first); 0 when none.
    Window ShowWindowOnScreen() {
        Window window = 0;
        WaitUntil([&] {
            const std::optional<pid_t> show = Show();
            return show && (window = platform::ViewableWindowOfProcess(display_, *show)) != 0;
        });
        return window;
    }

    // The top-level window directly under window: the host's cover under the show's.
    Window WindowUnder(Window window) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window under = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 1; i < count; ++i)
                if (children[i] == window) under = children[i - 1];
            XFree(children);
        }
        return under;
    }

    // A window directly under the root, viewable, as large as the screen and unshaped.
    bool CoversTheScreen(Window window) {
        XWindowAttributes attributes{};
        if (!window || !XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable) return false;
        Bool boundingShaped = False, clipShaped = False;
        int x = 0, y = 0, clipX = 0, clipY = 0;
        unsigned width = 0, height = 0, clipWidth = 0, clipHeight = 0;
        XShapeQueryExtents(display_, window, &boundingShaped, &x, &y, &width, &height, &clipShaped, &clipX, &clipY, &clipWidth,
                           &clipHeight);
        return attributes.x == 0 && attributes.y == 0 && attributes.width == DisplayWidth(display_, DefaultScreen(display_)) &&
               attributes.height == DisplayHeight(display_, DefaultScreen(display_)) && !boundingShaped;
    }

    // A top-level window of pid, not the desktop program's, on the screen over all of it.
    bool ShowCoversTheScreen(pid_t pid) {
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool found = false;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                const bool ofPid = XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                                      &items, &after, &data) == Success &&
                                   data && items == 1 && *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(pid);
                if (data) XFree(data);
                found = ofPid && children[i] != desktop_->WindowId() && CoversTheScreen(children[i]);
            }
            XFree(children);
        }
        return found;
    }

    // Types into the desktop window as often as the grab test looks: the keys that reach it.
    int KeysReachingTheDesktop() {
        for (int look = 0; look < 200; ++look) desktop_->Type();
        return desktop_->KeysTyped();
    }

    // Types into the desktop window until a key reaches it, for as long as the show takes to end.
    bool DesktopGetsKeys() {
        return WaitUntil([&] {
            desktop_->Type();
            return desktop_->KeysTyped() > 0;
        }, kQuietTime);
    }

    // A viewable window smaller than the screen that is not the desktop's: the password window.
    Window PasswordWindow() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (children[i] != desktop_->WindowId() && XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable && attributes.c_class == InputOutput &&
                    attributes.width < DisplayWidth(display_, DefaultScreen(display_)))
                    found = children[i];
            }
            XFree(children);
        }
        return found;
    }

    // As a person does: a key brings the password window, a click into it gives it the keys
    // (the desktop program took the focus), the password and Enter end the show. Keys are
    // ignored for a while after a refused password: tried until the show ends.
    bool EndShowWithPassword() {
        return WaitUntil([&] {
            // One key, then the window awaited: a second would be typed into it.
            Window prompt = PasswordWindow();
            if (!prompt) {
                PressKey();
                if (!WaitUntil([&] { return (prompt = PasswordWindow()) != 0; }, 3s)) return false;
            }
            XSetInputFocus(display_, prompt, RevertToParent, CurrentTime);
            for (const char* key : {"s", "e", "c", "r", "e", "t", "Return"}) PressNamedKey(key);
            return WaitUntil([&] { return NoShow(); }, 3s);
        }, 40s);
    }

    void PressNamedKey(const char* name) {
        const KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(name));
        XTestFakeKeyEvent(display_, key, True, 0);
        XTestFakeKeyEvent(display_, key, False, 0);
        XFlush(display_);
    }

    std::optional<DesktopProgram> desktop_;
};

}  // namespace idlehosttest
