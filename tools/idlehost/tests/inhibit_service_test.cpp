// The host's org.freedesktop.ScreenSaver on a session bus of the test's own (dbus-run-session),
// called as browsers and video players call it, each from a connection of its own.
#include "tools/idlehost/inhibit_service.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <poll.h>

namespace idlehost {
namespace {

constexpr int kHangGuardMs = 20'000;
constexpr const char* kName = "org.freedesktop.ScreenSaver";

// A program on the bus, with a connection of its own.
class Player {
public:
    explicit Player(const QString& name) : name_(name), bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)) {}
    ~Player() { Leave(); }

    QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kName, path, kName, method);
        call.setArguments(arguments);
        return bus_.call(call);
    }
    uint Inhibit(const QString& path = "/org/freedesktop/ScreenSaver") {
        const QDBusMessage reply = Call(path, "Inhibit", {name_, QString("playing")});
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
    }
    void UnInhibit(uint cookie) { Call("/org/freedesktop/ScreenSaver", "UnInhibit", {cookie}); }
    QDBusConnection& Bus() { return bus_; }
    // The connection closes once no handle of it is left.
    void Leave() {
        bus_ = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name_);
    }

private:
    QString name_;
    QDBusConnection bus_;
};

// What the service says once it has told of a change (a hang guard only).
bool InhibitedAfterChange(InhibitService& service) {
    pollfd changed{service.Fd(), POLLIN, 0};
    EXPECT_EQ(poll(&changed, 1, kHangGuardMs), 1) << "no change told";
    return service.Inhibited();
}

class BusInhibits : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "inhibit_service_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run under dbus-run-session";
        std::string problem;
        service_ = InhibitService::Start(problem);
        ASSERT_TRUE(service_) << problem;
        // The service takes the name on its own thread.
        Player look("look");
        for (int i = 0; i < kHangGuardMs / 10 && !look.Bus().interface()->isServiceRegistered(kName).value(); ++i)
            poll(nullptr, 0, 10);
    }

    std::unique_ptr<InhibitService> service_;
};

TEST_F(BusInhibits, AnInhibitHoldsUntilItsCookieComesBackOrItsCallerLeaves) {
    Player film("film");
    const uint cookie = film.Inhibit();
    ASSERT_NE(cookie, 0u);
    EXPECT_TRUE(InhibitedAfterChange(*service_));
    Player browser("browser");
    browser.UnInhibit(cookie);  // not its cookie
    const uint second = film.Inhibit("/ScreenSaver");
    EXPECT_NE(second, cookie);
    EXPECT_TRUE(InhibitedAfterChange(*service_));
    film.UnInhibit(cookie);
    EXPECT_TRUE(InhibitedAfterChange(*service_)) << "the second inhibit still holds";
    film.UnInhibit(second);
    EXPECT_FALSE(InhibitedAfterChange(*service_));

    // A player that crashes while it plays takes its inhibits along.
    ASSERT_NE(browser.Inhibit(), 0u);
    ASSERT_NE(browser.Inhibit(), 0u);
    EXPECT_TRUE(InhibitedAfterChange(*service_));
    browser.Leave();
    EXPECT_FALSE(InhibitedAfterChange(*service_));
}

// A desktop's own screen saver keeps the name; the host answers once it has gone.
TEST_F(BusInhibits, TheNameIsTakenOnlyWhenNoOtherProgramHoldsIt) {
    service_.reset();
    Player desktop("desktop");
    ASSERT_TRUE(desktop.Bus().interface()->registerService(kName).isValid());
    const QString desktopId = desktop.Bus().baseService();
    std::string problem;
    service_ = InhibitService::Start(problem);
    ASSERT_TRUE(service_) << problem;
    Player film("film");
    EXPECT_EQ(film.Bus().interface()->serviceOwner(kName).value(), desktopId);

    desktop.Leave();
    for (int i = 0; i < kHangGuardMs / 10 && film.Inhibit() == 0; ++i) poll(nullptr, 0, 10);
    EXPECT_TRUE(InhibitedAfterChange(*service_));
}

}  // namespace
}  // namespace idlehost
