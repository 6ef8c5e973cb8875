// A saver installed on a fresh home and Windows folder, the host started from its autostart entry
// as at log-in, and the desktop left alone, on an X server of the test's own.
#include "tools/idlehost/tests/host_session_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace idlehosttest;

// Each case waits out time-outs of its own: they are cases apart, each on an X server of its own.
// A case where no show must come waits for the host to say that the time-out came and what holds
// the show off: a host that is merely slow does not pass it.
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

TEST_F(HeldOffInstalledHostSession, ScreenSaveActiveOffStartsNoShow) {
    ASSERT_TRUE(SetDesktopValue("ScreenSaveActive", "0"));
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(WaitUntil([&] { return Said("idle for the time-out; ScreenSaveActive is 0, no screen saver starts") > 0; }))
        << ErrorText();
    EXPECT_TRUE(NoShow()) << "ScreenSaveActive 0 starts no show";
}

TEST_F(HeldOffInstalledHostSession, TheServersSaverSwitchedOffHoldsTheShowOffUntilItIsActivated) {
    Xset({"s", "off"});
    ASSERT_NO_FATAL_FAILURE(StartHost());
    const std::string switchedOff = "idle for the time-out; the X server's screen saver is switched off, no screen saver starts";
    ASSERT_TRUE(WaitUntil([&] { return Said(switchedOff) > 0; })) << ErrorText();
    EXPECT_TRUE(NoShow()) << "the server's saver switched off holds the show off";
    Xset({"s", "activate"});
    ASSERT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "xset s activate starts no show";
    PressKey();
    EXPECT_TRUE(WaitUntil([&] { return NoShow(); })) << "a key does not end the show";
    // Still switched off: the next time-out is held off too, and said again.
    ASSERT_TRUE(WaitUntil([&] { return Said(switchedOff) >= 2; })) << ErrorText();
    EXPECT_TRUE(NoShow()) << "the server's saver switched off does not hold the next show off";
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
    const std::string inhibited =
        "idle for the time-out; a program on the session bus inhibits the screen saver, no screen saver starts";
    ASSERT_TRUE(WaitUntil([&] { return Said(inhibited) > 0; })) << ErrorText();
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
    const std::string switchedOff = "idle for the time-out; the X server's screen saver is switched off, no screen saver starts";
    ASSERT_TRUE(WaitUntil([&] { return Said(switchedOff) > 0; })) << ErrorText();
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

// The setup starts the host on the display it runs on, where a client suspends the server's saver
// as a video player does; once the suspend ends, the show starts. (Whether the suspend held the show
// off is the next case's: the host the setup starts says nothing where the case can read it.)
TEST_F(IdleHostSession, TheSetupStartsTheHostWhereAClientSuspendsTheServersSaver) {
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

// A client that suspends the server's saver before the host starts, as a video player does, holds
// the show off, though the server's own time-out (600 s) is far beyond the host's, until it ends.
TEST_F(HeldOffInstalledHostSession, AServerSaverSuspendHoldsTheShowOffUntilItEnds) {
    XScreenSaverSuspend(display_, True);
    XFlush(display_);
    ASSERT_NO_FATAL_FAILURE(StartHost());
    const std::string suspended = "idle for the time-out; a program suspends the X server's screen saver, no screen saver starts";
    ASSERT_TRUE(WaitUntil([&] { return Said(suspended) > 0; })) << ErrorText();
    EXPECT_TRUE(NoShow()) << "a suspended server saver holds the show off";
    XScreenSaverSuspend(display_, False);
    XFlush(display_);
    EXPECT_TRUE(WaitUntil([&] { return ShowOnScreen(); })) << "the show does not start once the suspend ends";
}

}  // namespace
