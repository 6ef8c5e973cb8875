#pragma once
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

namespace idlehosttest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Limits for what must happen; none of them is what the test measures.
constexpr auto kLimit = 60s;
// How long nothing must happen: past the 3-second time-out with 2 s to spare.
constexpr auto kQuietTime = 5s;

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = kLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The children of pid, as /proc tells them.
inline std::vector<pid_t> ChildrenOf(pid_t pid) {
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

inline bool SetDesktopValue(const char* name, const char* value) {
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
inline std::optional<pid_t> RunningProgram(const std::string& program) {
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
    // A fixture whose cases start the host themselves (StartHost) clears it.
    bool hostStartsInSetUp_ = true;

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
        if (hostStartsInSetUp_) StartHost();
    }

    void StartHost() {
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

// As above, the host started by the case once it has set what holds the show off: the server's
// idle time counts from its own start, so a show due before the hold was set cannot come first.
class HeldOffInstalledHostSession : public InstalledHostSession {
protected:
    HeldOffInstalledHostSession() { hostStartsInSetUp_ = false; }
};

}  // namespace idlehosttest
