// Projector mode on a real X server: the engine starts the projector program of its image folder,
// brings up its window titled "Flash", ends on input anywhere and ends the projector with it.
#include "platform/files/profile_file.h"
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <QPoint>
#include <filesystem>
#include <gtest/gtest.h>
// After the test framework: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

using namespace std::chrono_literals;

class FlashProjectorRun : public ::testing::Test {
protected:
    FlashProjectorRun() {
        testsupport::WaitUntil([&] { return (display_ = XOpenDisplay(nullptr)) != nullptr; }, 10s);
        if (!display_) return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        width_ = DisplayWidth(display_, DefaultScreen(display_));
        height_ = DisplayHeight(display_, DefaultScreen(display_));
        // The stand-in projector: a program that opens a top-level window titled "Flash".
        temp.Write("projector", "#!/bin/sh\nexec xmessage -title Flash -geometry 300x200+100+100 projector\n");
        std::filesystem::permissions(temp.File("projector"), std::filesystem::perms::owner_all);
        const std::string settings = temp.File("windows/GLOWMAR.INI");
        temp.Write("windows/GLOWMAR.INI", "");
        platform::WriteProfileString("GLOWMAR", "ImgDir", temp.Path() + "/", settings);
        platform::WriteProfileString("GLOWMAR", "FlashFileName", "projector", settings);
        unsetenv("QT_QPA_PLATFORM");
    }
    ~FlashProjectorRun() override {
        if (show_ && show_->Running()) show_->Terminate();
        if (display_) XCloseDisplay(display_);
    }

    bool ProjectorWindowShown() const {
        Window rootReturn, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parent, &children, &count)) return false;
        bool shown = false;
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(display_, children[i], &name) && name && std::string(name) == "Flash" &&
                XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable)
                shown = true;
            if (name) XFree(name);
        }
        if (children) XFree(children);
        return shown;
    }

    QPoint Pointer() const {
        Window root, child;
        int x = 0, y = 0, windowX, windowY;
        unsigned int buttons;
        XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &x, &y, &windowX, &windowY, &buttons);
        return {x, y};
    }

    void MovePointer(int x, int y) {
        XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, 0);
        XFlush(display_);
    }
    // As a remote desktop or a tablet moves it: no device reports a motion.
    void WarpPointer(int x, int y) {
        XWarpPointer(display_, 0, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
        XFlush(display_);
    }

    // Started, its window up and the pointer parked in the corner: the projector is playing.
    void StartProjectorShow() {
        MovePointer(10, 10);
        show_ = testsupport::StartEngine({"/s"});
        ASSERT_TRUE(show_);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return ProjectorWindowShown(); }, 20s)) << "the projector's window";
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Pointer() == QPoint(width_ - 1, height_ - 1); }, 20s))
            << "the pointer parked in the corner";
    }

    // Moves the pointer about, once the pointer-ignore second is over, until the show ends.
    template <typename Move>
    bool EndsWhileMoving(Move move) {
        int step = 0;
        return testsupport::WaitUntil(
            [&] {
                ++step;
                move(200 + 40 * (step % 4), 150 + 30 * (step % 3));
                return testsupport::WaitUntil([&] { return !show_->Running(); }, 100ms);
            },
            15s);
    }

    void ExpectShowAndProjectorEnded() {
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !show_->Running(); }, 10s));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !ProjectorWindowShown(); }, 5s)) << "the projector ended";
    }

    testsupport::TempFolder temp;
    Display* display_ = nullptr;
    int width_ = 0, height_ = 0;
    std::optional<testsupport::RunningEngine> show_;
};

TEST_F(FlashProjectorRun, AKeyEndsTheShowAndTheProjector) {
    ASSERT_NE(display_, nullptr);
    StartProjectorShow();
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym("a"));
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    ExpectShowAndProjectorEnded();
    EXPECT_EQ(Pointer(), QPoint(10, 10)) << "back where the show found it";
}

TEST_F(FlashProjectorRun, AClickEndsTheShowThroughTheWatch) {
    ASSERT_NE(display_, nullptr);
    StartProjectorShow();
    // The show window under the parked pointer ignores its own clicks: a click reaches the show
    // through the watch, and counts at once, also while moves are ignored. A slow build may start
    // the watch after the first click, so it clicks until one lands.
    EXPECT_TRUE(testsupport::WaitUntil(
        [&] {
            XTestFakeButtonEvent(display_, 1, True, 0);
            XTestFakeButtonEvent(display_, 1, False, 0);
            XFlush(display_);
            return testsupport::WaitUntil([&] { return !show_->Running(); }, 500ms);
        },
        20s));
    ExpectShowAndProjectorEnded();
}

TEST_F(FlashProjectorRun, PointerMovesEndTheShowOnceTheyCount) {
    ASSERT_NE(display_, nullptr);
    StartProjectorShow();
    EXPECT_TRUE(EndsWhileMoving([this](int x, int y) { MovePointer(x, y); }));
    ExpectShowAndProjectorEnded();
}

TEST_F(FlashProjectorRun, APointerPlacedWithoutAnyMotionEndsTheShowToo) {
    ASSERT_NE(display_, nullptr);
    StartProjectorShow();
    EXPECT_TRUE(EndsWhileMoving([this](int x, int y) { WarpPointer(x, y); }));
    ExpectShowAndProjectorEnded();
}

TEST_F(FlashProjectorRun, WhatTheProjectorStartedEndsWithTheShow) {
    ASSERT_NE(display_, nullptr);
    // A launcher that starts the projector and waits for it, as scripts without exec do.
    temp.Write("projector", "#!/bin/sh\nxmessage -title Flash -geometry 300x200+100+100 projector\n");
    StartProjectorShow();
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym("a"));
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
    ExpectShowAndProjectorEnded();
}

}  // namespace
