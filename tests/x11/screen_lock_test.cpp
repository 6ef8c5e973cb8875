// A show that requires the password holds the screen: from its first frame to the accepted
// password no other program takes the keyboard or the pointer and no other program's window
// stays over it, whatever comes and goes on the show meanwhile. Each case runs bare and under a
// window manager.
#include "tests/support/screenshot.h"
#include "tests/x11/screen_lock_fixture.h"

#include <X11/Xatom.h>

namespace {

using namespace std::chrono_literals;
using testsupport::DamagedClip;
using testsupport::GrabbingClient;
using testsupport::kShowColours;
using testsupport::ScreenLock;
using testsupport::WaitUntil;

TEST_P(ScreenLock, NoOtherProgramTakesTheInputWhilePromptsMessagesAndTheUpdateComeAndGo) {
    // A damaged picture and a damaged clip each bring a message; the web update opens its window
    // before the first picture, and a download program that takes a second keeps it open.
    temp.Write("a2.bmp", "not a picture");
    DamagedClip(temp.File("b2.avi"));
    temp.Write("windows/vexorin.exe", "#!/bin/sh\nsleep 1\nrm -f \"$3\"hold.dat\n");
    std::filesystem::permissions(temp.File("windows/vexorin.exe"), std::filesystem::perms::owner_all);
    Setting("IntUpdateFlag", "1");
    Setting("IntUpdateLoc", "http://127.0.0.1:9/pictures/");
    Setting("IntUpdateFreq", "1");

    StartShowOnly();
    ASSERT_TRUE(WaitUntil([&] { return ShowWindow() != 0; }, 20s)) << "the show's first frame";
    GrabbingClient other;
    EXPECT_TRUE(WaitUntil([&] { return DialogShown(); }, 10s)) << "the update window";
    EXPECT_TRUE(WaitUntil([&] { return CentreColour() == kShowColours[0]; }, 20s)) << "after the update, the first picture";

    bool promptSeen = false;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(OpenPasswordWindow());
        if (!promptSeen) promptSeen = test_support::SaveScreenshot(Screen(), QString::fromStdString(Name("locked_show_prompt")));
        EXPECT_TRUE(ShowOnTop()) << "round " << round;
        CloseDialog();
    }
    // Through the messages to the last picture.
    EXPECT_TRUE(WaitUntil(
        [&] {
            if (DialogShown()) {
                EXPECT_TRUE(ShowOnTop()) << "a message stands over the show";
                CloseDialog();
            }
            return CentreColour() == kShowColours[2];
        },
        40s));
    EXPECT_EQ(messages_.size(), 2u) << "the damaged picture and the damaged clip, once each";
    test_support::SaveScreenshot(Screen(), QString::fromStdString(Name("locked_show")));

    ASSERT_TRUE(OpenPasswordWindow());
    other.Stop();
    EXPECT_GT(other.Tries(), 100);
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_EQ(other.PointerGrabs(), 0);
    EXPECT_TRUE(TypeRightPassword());
}

TEST_P(ScreenLock, AShowTakenOffTheScreenByAnotherProgramComesBackAndKeepsTheInput) {
    StartShow();
    GrabbingClient other;
    for (int round = 0; round < 3; ++round) {
        // A window manager takes a moment to make a window it manages anew full screen again.
        ASSERT_TRUE(WaitUntil([&] { return ShowWindow() != 0 && ShowOnTop(); }, 10s));
        XUnmapWindow(display_, ShowWindow());
        XFlush(display_);
        EXPECT_TRUE(WaitUntil([&] { return ShowWindow() != 0 && ShowOnTop(); }, 10s)) << "round " << round;
    }
    other.Stop();
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_EQ(other.PointerGrabs(), 0);
    EXPECT_TRUE(show_->Running());
}

// The grabs take nothing from the show's own windows: the pointer asks the password, and the
// password window's buttons take clicks.
TEST_P(ScreenLock, ThePointerAsksThePasswordAndThePasswordWindowTakesClicks) {
    StartShow();
    int step = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            ++step;
            MovePointer(100 + 50 * (step % 4), 100 + 30 * (step % 3));
            return WaitUntil([&] { return DialogShown(); }, 100ms);
        },
        15s));
    // Cancel lies at the bottom right of the window.
    XWindowAttributes prompt;
    ASSERT_TRUE(XGetWindowAttributes(display_, SmallWindow(), &prompt));
    EXPECT_TRUE(WaitUntil(
        [&] {
            Click(prompt.x + prompt.width - 45, prompt.y + prompt.height - 22);
            return WaitUntil([&] { return !DialogShown(); }, 500ms);
        },
        10s));
    EXPECT_TRUE(show_->Running());
}

// Without a window manager any program may move and size any window.
TEST_P(ScreenLock, TheShowMovedOrResizedByAnotherProgramCoversTheScreenAgain) {
    StartShow();
    const auto covering = [&] {
        XWindowAttributes attributes;
        const Window top = TopOf(ShowWindow());
        return top != 0 && XGetWindowAttributes(display_, top, &attributes) && attributes.x == 0 && attributes.y == 0 &&
               attributes.width == width_ && attributes.height == height_;
    };
    XResizeWindow(display_, ShowWindow(), 100, 100);
    XFlush(display_);
    EXPECT_TRUE(WaitUntil([&] { return covering() && CentreColour() != 0xFF000000; }, 10s)) << "resized";
    XMoveWindow(display_, ShowWindow(), width_ / 2, height_ / 2);
    XFlush(display_);
    EXPECT_TRUE(WaitUntil([&] { return covering() && CentreColour() != 0xFF000000; }, 10s)) << "moved";
}

// What any program may ask of a window manager: to show another desktop, to iconify the show.
TEST_P(ScreenLock, AnotherDesktopOrAnIconifiedShowLeavesTheShowOnTop) {
    StartShow();
    const auto ask = [&](Window window, const char* message, long value) {
        platform::AskWindowManager(display_, window, message, {value, 0, 0, 0});
    };
    ask(DefaultRootWindow(display_), "_NET_NUMBER_OF_DESKTOPS", 2);
    ask(DefaultRootWindow(display_), "_NET_CURRENT_DESKTOP", 1);
    EXPECT_TRUE(WaitUntil([&] { return ShowOnTop() && CentreColour() != 0xFF000000; }, 10s)) << "another desktop";
    ask(ShowWindow(), "WM_CHANGE_STATE", IconicState);
    EXPECT_TRUE(WaitUntil([&] { return ShowOnTop() && CentreColour() != 0xFF000000; }, 10s)) << "iconified";
    EXPECT_TRUE(OpenPasswordWindow());
}

// Also with a web update configured, whose window would stand over the show.
TEST_P(ScreenLock, AnotherProgramsWindowOverTheShowIsCoveredAgain) {
    Setting("IntUpdateFlag", "1");
    Setting("IntUpdateLoc", "http://127.0.0.1:9/pictures/");
    Setting("IntUpdateFreq", "3");
    StartShow();
    for (const Foreign kind : {Foreign::Plain, Foreign::StaysAbove, Foreign::Popup}) {
        MapForeignWindow(kind);
        EXPECT_TRUE(WaitUntil([&] { return ShowOnTop(); }, 5s)) << static_cast<int>(kind);
        XDestroyWindow(display_, foreign_);
        XFlush(display_);
    }
    // Keys typed then are the show's: they open the password window.
    EXPECT_TRUE(OpenPasswordWindow());
}

// A menu left open holds the keyboard and pointer when the show starts: the show says so, stays
// on top, and takes them as soon as they are free.
TEST_P(ScreenLock, AGrabRefusedAtTheStartIsTriedAgainUntilItHolds) {
    const Window root = DefaultRootWindow(display_);
    ASSERT_EQ(XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
    ASSERT_EQ(XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime), GrabSuccess);
    const std::string errors = temp.File("errors.txt");
    StartShow(errors);
    const auto said = [&](const std::string& text) { return temp.Read("errors.txt").find(text) != std::string::npos; };
    EXPECT_TRUE(WaitUntil([&] { return said("another program holds the keyboard and the pointer"); }, 10s));
    EXPECT_TRUE(ShowOnTop());
    XUngrabKeyboard(display_, CurrentTime);
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
    EXPECT_TRUE(WaitUntil([&] { return said("the keyboard and the pointer are held now"); }, 10s));
    GrabbingClient other;
    EXPECT_TRUE(WaitUntil([&] { return other.Tries() > 200; }, 20s));
    other.Stop();
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_EQ(other.PointerGrabs(), 0);
}

// The old system's flag that its own desktop asked the password after the saver: here nothing
// would, so it leaves the password on.
TEST_P(ScreenLock, TheNt4FlagLeavesThePasswordOn) {
    Setting("NT4_Flag", "-1");
    StartShow();
    GrabbingClient other;
    ASSERT_TRUE(OpenPasswordWindow()) << "a key asks the password";
    EXPECT_TRUE(show_->Running());
    other.Stop();
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_TRUE(TypeRightPassword());
}

// In projector mode the projector's window, another program's, stands over the locked show.
TEST_P(ScreenLock, TheProjectorsWindowStandsOverTheShow) {
    temp.Write("projector", "#!/bin/sh\nexec xmessage -title Flash -geometry 300x200+100+100 projector\n");
    std::filesystem::permissions(temp.File("projector"), std::filesystem::perms::owner_all);
    Setting("FlashFileName", "projector");
    StartShowOnly();
    ASSERT_TRUE(WaitUntil([&] { return ShowWindow() != 0; }, 20s));
    GrabbingClient other;
    EXPECT_TRUE(WaitUntil([&] { return Titled("Flash") != 0 && TopWindow() == Titled("Flash"); }, 20s));
    test_support::SaveScreenshot(Screen(), QString::fromStdString(Name("locked_projector")));
    other.Stop();
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_EQ(other.PointerGrabs(), 0);
}

// Another program adds a master pair of its own, takes it as its pair (its faked keys come
// through it, as a keyboard moved onto the pair would) and gives its keyboard's focus to a window
// of its own under the show.
TEST_P(ScreenLock, AKeyboardOnAnotherMasterPairReachesNoOtherProgram) {
    StartShow();
    Display* intruder = XOpenDisplay(nullptr);
    ASSERT_NE(intruder, nullptr);
    int opcode = 0, event = 0, error = 0, major = 2, minor = 2;
    ASSERT_TRUE(XQueryExtension(intruder, "XInputExtension", &opcode, &event, &error));
    ASSERT_EQ(XIQueryVersion(intruder, &major, &minor), Success);
    XIAnyHierarchyChangeInfo add{};
    add.add.type = XIAddMaster;
    add.add.name = const_cast<char*>("intruder");
    add.add.send_core = True;
    add.add.enable = True;
    ASSERT_EQ(XIChangeHierarchy(intruder, &add, 1), Success);
    XSync(intruder, False);
    int keyboard = 0, pointer = 0;
    int count = 0;
    XIDeviceInfo* masters = XIQueryDevice(intruder, XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (std::string(masters[i].name) == "intruder keyboard") keyboard = masters[i].deviceid;
        if (std::string(masters[i].name) == "intruder pointer") pointer = masters[i].deviceid;
    }
    XIFreeDeviceInfo(masters);
    ASSERT_NE(keyboard, 0);
    ASSERT_NE(pointer, 0);

    XSetWindowAttributes attributes{};
    attributes.event_mask = KeyPressMask | ButtonPressMask;
    const Window desktop = XCreateWindow(intruder, DefaultRootWindow(intruder), 0, 0, width_, height_, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWEventMask, &attributes);
    XMapWindow(intruder, desktop);
    XISetClientPointer(intruder, None, pointer);
    XISetFocus(intruder, keyboard, desktop, CurrentTime);
    XSync(intruder, False);
    const auto heldByTheShow = [&](int device) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XIEventMask mask{device, static_cast<int>(sizeof bits), bits};
        const Status status = XIGrabDevice(intruder, device, DefaultRootWindow(intruder), CurrentTime, None, XIGrabModeAsync,
                                           XIGrabModeAsync, False, &mask);
        if (status == GrabSuccess) XIUngrabDevice(intruder, device, CurrentTime);
        XSync(intruder, False);
        return status == AlreadyGrabbed;
    };
    EXPECT_TRUE(WaitUntil([&] { return heldByTheShow(keyboard) && heldByTheShow(pointer); }, 10s)) << "the new pair is the show's";
    for (const char* key : {"r", "m", "Return"}) {
        const KeyCode code = XKeysymToKeycode(intruder, XStringToKeysym(key));
        XTestFakeKeyEvent(intruder, code, True, 0);
        XTestFakeKeyEvent(intruder, code, False, 0);
    }
    XTestFakeButtonEvent(intruder, 1, True, 0);
    XTestFakeButtonEvent(intruder, 1, False, 0);
    XSync(intruder, False);
    XEvent received;
    EXPECT_FALSE(XCheckWindowEvent(intruder, desktop, KeyPressMask | ButtonPressMask, &received)) << "a key or click reached it";
    XCloseDisplay(intruder);
    EXPECT_TRUE(show_->Running());
}

// Ended by a signal, a locked show lets go of nothing while its connection lasts: its windows
// and its grabs go together, when its process is gone. Its projector, slow to end, keeps it a
// while.
TEST_P(ScreenLock, ASignalledShowHoldsTheInputUntilItsProcessIsGone) {
    temp.Write("projector", "#!/bin/sh\ntrap '' TERM\nexec xmessage -title Flash -geometry 300x200+100+100 projector\n");
    std::filesystem::permissions(temp.File("projector"), std::filesystem::perms::owner_all);
    Setting("FlashFileName", "projector");
    StartShowOnly();
    ASSERT_TRUE(WaitUntil([&] { return Titled("Flash") != 0; }, 20s));
    const Window show = ShowWindow();
    ASSERT_NE(show, 0u);
    ASSERT_EQ(kill(show_->Pid(), SIGTERM), 0);
    // As fast as a program can: the show's last moments are short.
    const Window root = DefaultRootWindow(display_);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    bool free = false;
    while (!free && std::chrono::steady_clock::now() < deadline)
        free = XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    ASSERT_TRUE(free);
    XUngrabKeyboard(display_, CurrentTime);
    XWindowAttributes attributes;
    EXPECT_FALSE(XGetWindowAttributes(display_, show, &attributes)) << "the keyboard was free while the show's window still existed";
    EXPECT_EQ(show_->Wait(), 3);
}

enum class Change { Destroyed, Reparented, Shaped, ChildAdded, FullScreenTakenAway };

// What any program may do to another's window without unmapping it.
TEST_P(ScreenLock, TheShowsWindowChangedByAnotherProgramCoversTheScreenAgain) {
    StartShow();
    GrabbingClient other;
    const auto covering = [&] {
        const Window show = ShowWindow();
        XWindowAttributes attributes;
        int x = 0, y = 0;
        Window child = 0;
        if (show == 0 || !XGetWindowAttributes(display_, show, &attributes) ||
            !XTranslateCoordinates(display_, show, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
            return false;
        const QRgb centre = CentreColour();
        return x <= 0 && y <= 0 && x + attributes.width >= width_ && y + attributes.height >= height_ && ShowOnTop() &&
               std::find(std::begin(kShowColours), std::end(kShowColours), centre) != std::end(kShowColours);
    };
    std::vector<Change> changes{Change::Destroyed, Change::Reparented, Change::Shaped, Change::ChildAdded};
    if (GetParam()) changes.push_back(Change::FullScreenTakenAway);
    for (const Change change : changes) {
        ASSERT_TRUE(WaitUntil(covering, 10s)) << "before change " << static_cast<int>(change);
        const Window show = ShowWindow();
        switch (change) {
            case Change::Destroyed: XDestroyWindow(display_, show); break;
            case Change::Reparented: {
                const Window small = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0xFFFFFF);
                XMapWindow(display_, small);
                XReparentWindow(display_, show, small, 0, 0);
                break;
            }
            case Change::Shaped: {
                XRectangle corner{0, 0, 10, 10};
                XShapeCombineRectangles(display_, show, ShapeBounding, 0, 0, &corner, 1, ShapeSet, Unsorted);
                break;
            }
            case Change::ChildAdded: {
                const Window child = XCreateSimpleWindow(display_, show, 0, 0, width_, height_, 0, 0, 0xFFFFFF);
                XMapWindow(display_, child);
                break;
            }
            case Change::FullScreenTakenAway: {
                const long fullScreen = static_cast<long>(XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False));
                platform::AskWindowManager(display_, show, "_NET_WM_STATE", {0 /* remove */, fullScreen, 0, 2});
                break;
            }
        }
        XFlush(display_);
        EXPECT_TRUE(WaitUntil(covering, 10s)) << "after change " << static_cast<int>(change);
    }
    other.Stop();
    EXPECT_EQ(other.KeyboardGrabs(), 0);
    EXPECT_EQ(other.PointerGrabs(), 0);
    EXPECT_TRUE(OpenPasswordWindow());
}

INSTANTIATE_TEST_SUITE_P(Desktop, ScreenLock, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithWindowManager" : "Bare"; });

}  // namespace
