#pragma once
// A show that requires the password, on an X server of its own, bare or under a window manager,
// with what another program would do to it.
#include "platform/desktop/screen_lock_x11.h"
#include "platform/runtime/process.h"
#include "tests/support/test_clips.h"
#include "tests/x11/screen_session.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

namespace testsupport {

using namespace std::chrono_literals;

class ScreenLock : public ScreenSession, public ::testing::WithParamInterface<bool> {
protected:
    ScreenLock() {
        if (!display_ || !GetParam()) return;
        windowManager_ = platform::StartProcess({"openbox", "--sm-disable"});
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
        managed_ = windowManager_ && WaitUntil([&] {
                       Atom type = 0;
                       int format = 0;
                       unsigned long count = 0, after = 0;
                       unsigned char* data = nullptr;
                       const bool found = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW, &type,
                                                             &format, &count, &after, &data) == Success &&
                                          count == 1;
                       if (data) XFree(data);
                       return found;
                   }, 10s);
    }
    // The show ends before the window manager, which gives the windows it manages back as it goes.
    ~ScreenLock() override {
        if (show_ && show_->Running()) show_->Terminate();
        if (windowManager_ && windowManager_->Running()) windowManager_->Terminate();
    }

    void SetUp() override {
        ASSERT_NE(display_, nullptr);
        if (GetParam()) {
            ASSERT_TRUE(managed_) << "the window manager runs";
        }
        RequirePassword("secret");
    }

    std::string Name(const char* what) const { return std::string(what) + (GetParam() ? "_managed" : "_bare"); }

    // The show or one of its own windows lies highest on the screen.
    bool ShowOnTop() const {
        const Window show = ShowWindow();
        const Window top = TopWindow();
        if (show == 0 || top == 0) return false;
        const Window small = SmallWindow();
        return top == TopOf(show) || (small != 0 && top == TopOf(small) && top != foreign_);
    }

    // Closes whatever window the show has open (a message, the password window, the update
    // window) and waits until it has gone; each message is noted.
    void CloseDialog() {
        const std::string title = DialogTitle();
        if (title != "Screen Saver" && title.find("Updating") == std::string::npos) messages_.insert(SmallWindow());
        PressKey("Escape");
        WaitUntil([&] { return !DialogShown(); }, 3s);
    }

    // A key typed before the password window has the focus is lost: types until the show ends.
    bool TypeRightPassword() {
        return WaitUntil(
            [&] {
                if (!OpenPasswordWindow()) return false;
                Type("secret");
                return ShowEnds(3s);
            },
            30s);
    }

    enum class Foreign { Plain, StaysAbove, Popup };

    // A window of another program, mapped over everything: a plain one, one that asks the window
    // manager to keep it above the others, a popup that no window manager stacks.
    Window MapForeignWindow(Foreign kind) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = kind == Foreign::Popup;
        attributes.background_pixel = 0xFFFFFF;
        foreign_ = XCreateWindow(display_, DefaultRootWindow(display_), 100, 100, 400, 300, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XStoreName(display_, foreign_, "Bob: the payroll password is hunter2");
        if (kind == Foreign::StaysAbove) {
            const Atom state = XInternAtom(display_, "_NET_WM_STATE", False);
            Atom aboveAtom = XInternAtom(display_, "_NET_WM_STATE_ABOVE", False);
            XChangeProperty(display_, foreign_, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&aboveAtom), 1);
        }
        XMapRaised(display_, foreign_);
        XFlush(display_);
        return foreign_;
    }

    std::optional<platform::ChildProcess> windowManager_;
    bool managed_ = false;
    Window foreign_ = 0;
    std::set<Window> messages_;
};

// A clip with a valid header and a body of noise.
inline void DamagedClip(const std::string& path) {
    ASSERT_TRUE(MakeClip(path, ClipFormat::Avi, {{"red", 50}}));
    std::fstream clip(path, std::ios::in | std::ios::out | std::ios::binary);
    clip.seekg(0, std::ios::end);
    const std::streamoff size = clip.tellg();
    std::mt19937 noise(33);
    clip.seekp(512);
    for (std::streamoff at = 512; at < size; ++at) clip.put(static_cast<char>(noise()));
}

}  // namespace testsupport
