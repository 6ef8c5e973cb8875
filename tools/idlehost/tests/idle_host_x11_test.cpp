// A saver installed on a fresh home and Windows folder, the host started from its autostart entry
// as at log-in, and the desktop left alone, on an X server of the test's own.
#include "platform/desktop/screen_cover.h"
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/process.h"
#include "tools/setup/setup_list.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <thread>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's macros (Status, None, Bool) clash with the headers above: it comes last.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Limits for what must happen; none of them is what the test measures.
constexpr auto kLimit = 60s;
// How long nothing must happen: past the 3-second time-out with 2 s to spare.
constexpr auto kQuietTime = 5s;

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = kLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The children of pid, as /proc tells them.
std::vector<pid_t> ChildrenOf(pid_t pid) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const std::size_t end = line.rfind(')');
        if (end == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + end + 1, " %c %d", &state, &parent) == 2 && parent == pid && state != 'Z')
            children.push_back(std::stoi(entry.path().filename().string()));
    }
    return children;
}

bool SetDesktopValue(const char* name, const char* value) {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key && key->SetText(name, value);
}

class IdleHostSession : public testing::Test {
protected:
    void SetUp() override {
        display_ = XOpenDisplay(nullptr);
        ASSERT_NE(display_, nullptr) << "run under xvfb-run";
        displayName_ = DisplayString(display_);
    }
    void TearDown() override {
        if (host_) host_->Terminate();
        Xset({"s", "default"});
        XCloseDisplay(display_);
    }

    // The X session as a desktop gives it to the programs it starts at log-in.
    void EnterSession() {
        setenv("DISPLAY", displayName_.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("MEDIA_AUDIO_SINK", "fakesink", 1);
    }

    void Xset(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv{"xset", "-display", displayName_};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(platform::RunProcess(argv, {}, kLimit).status, 0);
    }

    void PressKey() {
        const KeyCode key = XKeysymToKeycode(display_, XK_space);
        XTestFakeKeyEvent(display_, key, True, 0);
        XTestFakeKeyEvent(display_, key, False, 0);
        XFlush(display_);
    }

    bool ViewableWindowOnScreen() {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool viewable = false;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !viewable; ++i) {
                XWindowAttributes attributes{};
                viewable = XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable;
            }
            XFree(children);
        }
        return viewable;
    }

    std::optional<pid_t> Show() {
        const std::vector<pid_t> children = ChildrenOf(host_ ? host_->Pid() : hostPid_);
        if (children.empty()) return std::nullopt;
        return children.front();
    }

    bool ShowOnScreen() { return Show() && ViewableWindowOnScreen(); }

    // The server's idle time: its own clock, which the host's decisions follow.
    std::chrono::milliseconds ServerIdle() {
        XScreenSaverInfo info{};
        XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info);
        return std::chrono::milliseconds(info.idle);
    }
    int ServerTimeout() {
        int timeout = 0, interval = 0, blanking = 0, exposures = 0;
        XGetScreenSaver(display_, &timeout, &interval, &blanking, &exposures);
        return timeout;
    }
    bool NoShow() { return !Show(); }

    Display* display_ = nullptr;
    std::string displayName_;
    std::optional<platform::ChildProcess> host_;
    pid_t hostPid_ = 0;  // a host that is not our child
};

// The process running program, if one does.
std::optional<pid_t> RunningProgram(const std::string& program) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) == program) return std::stoi(entry.path().filename().string());
    }
    return std::nullopt;
}

// A saver installed with one picture, a 3-second time-out and the host started as the desktop
// starts it at log-in, from its autostart entry, which must be valid.
class InstalledHostSession : public IdleHostSession {
protected:
    void SetUp() override {
        IdleHostSession::SetUp();
        // Made once the display is open: the target empties the environment's DISPLAY.
        target.emplace();
        const std::string package = target->MakePackage("package");
        const platform::ProcessResult setup = platform::RunProcess({package + "/setup.exe"}, target->Environment(), kLimit);
        ASSERT_EQ(setup.status, 0) << setup.output;
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (const char* name : {"Sunset.JPG", "beach.gif"}) fs::remove(target->App() + "/" + name);
        ASSERT_TRUE(picture.save(QString::fromStdString(target->App() + "/lake.bmp")));
        ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "3"));

        const platform::ProcessResult valid = platform::RunProcess({"desktop-file-validate", Entry()}, {}, kLimit);
        EXPECT_EQ(valid.status, 0) << valid.output;
        const std::string text = platform::ReadWholeFile(Entry()).bytes;
        const std::size_t exec = text.find("\nExec=");
        ASSERT_NE(exec, std::string::npos) << text;
        const std::string line = text.substr(exec + 6, text.find('\n', exec + 1) - exec - 6);
        EnterSession();
        // Its standard error (and its shows') is kept; exec keeps the pid.
        std::vector<std::string> command{"sh", "-c", "exec \"$@\" 2>>\"$0\"", Errors()};
        for (const std::string& word : setup::SplitCommand(line)) command.push_back(word);
        host_ = platform::StartProcess(command);
        ASSERT_TRUE(host_) << line;
    }

    std::string Entry() const { return target->Home() + "/.config/autostart/glowmar-idlehost.desktop"; }
    std::string Errors() const { return target->Home() + "/idlehost.err"; }
    std::string ErrorText() const { return platform::ReadWholeFile(Errors()).bytes; }
    int Said(const std::string& line) const {
        const std::string text = ErrorText();
        int count = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
        return count;
    }

    std::optional<setuptest::InstallTarget> target;
};

// Each case waits out time-outs of its own: they are cases apart, each on an X server of its own.
TEST_F(InstalledHostSession, TheSaverStartsWhenTheDesktopIsIdleAndTheHostGoesWithTheLastSaver) {
    ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "no show after the time-out";
    PressKey();
    ASSERT_TRUE(WaitUntil([&] { return NoShow(); })) << "a key does not end the show";
    ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "the show does not come back";
    const pid_t show = *Show();

    // The picture put in the saver's folder after setup is not the saver's to remove: it is named.
    const platform::ProcessResult removal = setuptest::RunUninstaller(*target, "Test Saver", "y\n");
    ASSERT_EQ(removal.status, 2) << removal.output;
    EXPECT_NE(removal.output.find("stay in " + target->App() + ":\n  lake.bmp"), std::string::npos) << removal.output;
    EXPECT_TRUE(WaitUntil([&] { return !host_->Running(); })) << "the host outlives the last saver";
    EXPECT_FALSE(fs::exists(Entry()));
    EXPECT_FALSE(fs::exists(target->Windows() + "/idlehost"));
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(show))) << "the show is left behind";
    host_.reset();
}

TEST_F(InstalledHostSession, ScreenSaveActiveOffStartsNoShow) {
    ASSERT_TRUE(SetDesktopValue("ScreenSaveActive", "0"));
    std::this_thread::sleep_for(kQuietTime);
    EXPECT_TRUE(NoShow()) << "ScreenSaveActive 0 starts no show";
}

TEST_F(InstalledHostSession, TheServersSaverSwitchedOffHoldsTheShowOffUntilItIsActivated) {
    Xset({"s", "off"});
    std::this_thread::sleep_for(kQuietTime);
    EXPECT_TRUE(NoShow()) << "the server's saver switched off holds the show off";
    Xset({"s", "activate"});
    ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "xset s activate starts no show";
    PressKey();
    EXPECT_TRUE(WaitUntil([&] { return NoShow(); })) << "a key does not end the show";
}

// The show starts at the user's time-out, not at the server's own, which is due first here. The
// idle time the server had reached at the last look without a show tells when the host started it.
TEST_F(InstalledHostSession, TheShowStartsAtTheTimeOutNotAtTheServersOwn) {
    Xset({"s", "2"});
    ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "6"));
    std::chrono::milliseconds idleWithoutShow{0};
    int timeoutWithoutShow = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const bool none = NoShow();
        const std::chrono::milliseconds idle = ServerIdle();
        const int timeout = ServerTimeout();
        if (none) {
            idleWithoutShow = std::max(idleWithoutShow, idle);
            // The host turns the server's saver off as it starts the show, which may come up later.
            timeoutWithoutShow = std::max(timeoutWithoutShow, timeout);
        }
        return !none && ShowOnScreen();
    })) << "no show after the time-out";
    EXPECT_GE(idleWithoutShow, 4s) << "the show started at the server's own time-out";
    EXPECT_EQ(timeoutWithoutShow, 6) << "the server's saver is not due at the host's time-out";
    // Its time comes again over the show: it draws nothing there.
    XScreenSaverInfo info{};
    ASSERT_TRUE(WaitUntil([&] {
        XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), &info);
        return info.state == ScreenSaverOn;
    })) << "the server's saver does not come over the show";
    EXPECT_EQ(info.kind, ScreenSaverExternal) << "the server's blank comes over the show";
    EXPECT_TRUE(ShowOnScreen());
    host_->Terminate();
    host_.reset();
    EXPECT_EQ(ServerTimeout(), 2) << "the server's own time-out is not given back";
}

// A player on the session bus holds the show off while its inhibit lasts, whatever the idle time.
TEST_F(InstalledHostSession, AnInhibitOnTheSessionBusHoldsTheShowOffUntilItEnds) {
    ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "3600"));
    ASSERT_TRUE(WaitUntil([&] { return ServerTimeout() == 3600; })) << "the host does not take the time-out";
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "player");
    ASSERT_TRUE(bus.isConnected()) << "run under dbus-run-session";
    const QString name = "org.freedesktop.ScreenSaver";
    ASSERT_TRUE(WaitUntil([&] { return bus.interface()->isServiceRegistered(name).value(); })) << "no one owns " << name.toStdString();
    QDBusMessage inhibit = QDBusMessage::createMethodCall(name, "/org/freedesktop/ScreenSaver", name, "Inhibit");
    inhibit.setArguments({QString("player"), QString("a film")});
    const QDBusMessage cookie = bus.call(inhibit);
    ASSERT_EQ(cookie.type(), QDBusMessage::ReplyMessage) << cookie.errorMessage().toStdString();

    ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "3"));
    ASSERT_TRUE(WaitUntil([&] { return ServerTimeout() == 3; })) << "the host does not take the new time-out";
    ASSERT_TRUE(WaitUntil([&] { return ServerIdle() >= 5s; }));
    EXPECT_TRUE(NoShow()) << "an inhibit does not hold the show off";

    QDBusMessage uninhibit = QDBusMessage::createMethodCall(name, "/org/freedesktop/ScreenSaver", name, "UnInhibit");
    uninhibit.setArguments({cookie.arguments().value(0)});
    bus.call(uninhibit);
    EXPECT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "the show does not start once the inhibit ends";
    bus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus("player");
}

// The server's saver switched off by the user while a show runs stays off after it.
TEST_F(InstalledHostSession, TheServersSaverSwitchedOffDuringAShowStaysOffAfterIt) {
    ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "no show after the time-out";
    Xset({"s", "off"});
    PressKey();
    ASSERT_TRUE(WaitUntil([&] { return NoShow(); })) << "a key does not end the show";
    std::this_thread::sleep_for(kQuietTime);
    EXPECT_EQ(ServerTimeout(), 0) << "the user's setting is lost after the show";
    EXPECT_TRUE(NoShow()) << "the server's saver switched off does not hold the show off";
}

// A time-out that starts no show is said once for each value stored.
TEST_F(InstalledHostSession, ATimeOutThatIsNoPositiveNumberIsSaidOnce) {
    const std::vector<std::string> timeouts{"0", "-5", "ten", "0.5"};
    const auto line = [](const std::string& timeout) {
        return "ScreenSaveTimeOut \"" + timeout + "\" is not a positive number of seconds; no screen saver starts";
    };
    for (const std::string& timeout : timeouts) {
        ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", timeout.c_str()));
        ASSERT_TRUE(WaitUntil([&] { return Said(line(timeout)) > 0; })) << timeout << ErrorText();
        // The host looks again at each change of the store.
        ASSERT_TRUE(SetDesktopValue("ScreenSaveActive", "0"));
        ASSERT_TRUE(SetDesktopValue("ScreenSaveActive", "1"));
    }
    for (const std::string& timeout : timeouts) EXPECT_EQ(Said(line(timeout)), 1) << ErrorText();
    EXPECT_TRUE(NoShow());
}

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
    std::this_thread::sleep_for(kQuietTime);
    ASSERT_TRUE(fs::exists("/proc/" + std::to_string(show))) << "the host's end ends the locked show";
    KillShowAndWatch(SIGSEGV);
    ASSERT_TRUE(EndShowWithPassword()) << "the password does not end the show\n" << ErrorText();
    EXPECT_TRUE(WaitUntil([&] { return !host_->Running(); })) << "the host outlives the locked show it waited for";
    host_.reset();
}

INSTANTIATE_TEST_SUITE_P(Endings, HostEndingUnderALockedShow, testing::Values("SIGTERM", "SIGHUP", "autostart entry removed"),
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
    const Window cover = WindowUnder(show);
    ASSERT_NE(cover, 0u) << "the host has no cover under the locked show";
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
    const Window cover = WindowUnder(show);
    ASSERT_NE(cover, 0u) << "the host has no cover under the locked show";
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

INSTANTIATE_TEST_SUITE_P(Changes, HostCoverChanged, testing::Values("unmapped", "destroyed", "made small", "reparented", "shaped"),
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

// The abstract socket name a running program holds (its single-instance claim), as
// /proc/net/unix lists it without its leading "@"; empty when none.
std::string AbstractNameOf(pid_t pid) {
    std::vector<std::string> inodes;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        std::error_code error;
        const std::string link = fs::read_symlink(entry.path(), error).string();
        if (link.starts_with("socket:[")) inodes.push_back(link.substr(8, link.size() - 9));
    }
    std::ifstream table("/proc/net/unix");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        std::string word, inode, path;
        for (int column = 0; column < 6; ++column) words >> word;
        words >> inode >> path;
        if (path.starts_with("@") && std::find(inodes.begin(), inodes.end(), inode) != inodes.end()) return path.substr(1);
    }
    return {};
}

// Binds the abstract name as soon as it is free, trying in a tight loop as another program of the
// user's may; -1 when it stays taken that long.
int TakeAbstractName(const std::string& name, std::chrono::seconds within = kLimit) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0)
        if (std::chrono::steady_clock::now() > deadline) {
            close(fd);
            return -1;
        }
    return fd;
}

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
        claimTaken = TakeAbstractName(claim);
        ASSERT_GE(claimTaken, 0) << "the dead show's name stays taken";
    }
    EXPECT_FALSE(DesktopGetsKeys()) << "the desktop gets keys without the password\n" << ErrorText();
    if (claimTaken >= 0) close(claimTaken);
}

auto ChangeName = [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
};
INSTANTIATE_TEST_SUITE_P(Changes, ShowStartChangedThenShowKilled,
                         testing::Values("password removed", "password not required", "registry store damaged",
                                         "instance claim taken", "instance claim taken as its connection closes",
                                         "wallpaper layout too long"),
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

// Another program that has the display and nothing else closes the host's X connection (as xkill
// does) and takes the host's single-instance name while the host starts again in its own place:
// the host keeps its name across the new start, goes on with the lock and starts the show again
// when its connection is closed too.
TEST_F(LockedShowSession, TheHostsNameTakenWhileItConnectsAgainDoesNotEndTheLock) {
    const Window show = ShowWindowOnScreen();
    ASSERT_NE(show, 0u);
    const std::string claim = AbstractNameOf(host_->Pid());
    ASSERT_FALSE(claim.empty()) << "the host holds no single-instance name";
    const Window cover = WindowUnder(show);
    ASSERT_NE(cover, 0u) << "the host has no cover under the locked show";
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

// A locked show's standard error, kept with the host's, tells the user only what happened: not
// the toolkit's word on the show's own request to be shown on every desktop.
TEST_F(LockedShowSession, ALockedShowSaysNothingOfItsOwnRequests) {
    ASSERT_NE(ShowWindowOnScreen(), 0u);
    KillShowAndWatch(SIGKILL);
    EXPECT_EQ(Said("Unhandled client message"), 0) << ErrorText();
}

// The setup starts the host on the display it runs on. A client that suspends the server's saver,
// as a video player does, holds the show off, though the server's own time-out (600 s) is far
// beyond the host's.
TEST_F(IdleHostSession, TheSetupStartsTheHostAndAServerSaverSuspendHoldsTheShowOff) {
    setuptest::InstallTarget target;
    const std::string package = target.MakePackage("package");
    EnterSession();
    std::vector<std::string> session = target.Environment();
    std::erase(session, "DISPLAY=");
    session.push_back("DISPLAY=" + displayName_);
    XScreenSaverSuspend(display_, True);
    XFlush(display_);
    ASSERT_TRUE(SetDesktopValue("ScreenSaveTimeOut", "3"));

    const platform::ProcessResult setup = platform::RunProcess({package + "/setup.exe"}, session, kLimit);
    ASSERT_EQ(setup.status, 0) << setup.output;
    ASSERT_TRUE(WaitUntil([&] { return RunningProgram(target.Windows() + "/idlehost").has_value(); }))
        << "the setup does not start the host";
    hostPid_ = *RunningProgram(target.Windows() + "/idlehost");

    std::this_thread::sleep_for(kQuietTime);
    EXPECT_TRUE(NoShow()) << "a suspended server saver holds the show off";
    XScreenSaverSuspend(display_, False);
    XFlush(display_);
    EXPECT_TRUE(WaitUntil([&] { return Show().has_value(); })) << "the show does not start once the suspend ends";
    const std::optional<pid_t> show = Show();

    fs::remove(target.Home() + "/.config/autostart/glowmar-idlehost.desktop");
    EXPECT_TRUE(WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(hostPid_)); }))
        << "the host outlives its autostart entry";
    ASSERT_TRUE(show);
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(*show))) << "the show is left behind";
}

}  // namespace
