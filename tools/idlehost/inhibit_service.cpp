#include "tools/idlehost/inhibit_service.h"

#include "tools/idlehost/screen_saver_inhibits.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdint>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace idlehost {

namespace {

constexpr const char* kServiceName = "org.freedesktop.ScreenSaver";

// Programs call the one interface at either path.
constexpr const char* kObjectPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

class ServiceThread final : public QThread {
public:
    explicit ServiceThread(InhibitService& service) : service_(service) {}

protected:
    // The host does not wait for the bus: a bus that is slow to answer holds nothing else back.
    void run() override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            std::cerr << "idlehost: no session bus: " << bus.lastError().message().toStdString()
                      << "; inhibits on the session bus are not answered\n";
            return;
        }
        ScreenSaverInhibits inhibits(bus, [this](int count) { service_.SetInhibits(count); });
        for (const char* path : kObjectPaths) bus.registerObject(path, &inhibits, QDBusConnection::ExportScriptableSlots);
        // Queued behind a desktop's own screen saver, and giving the name up to one that asks for it.
        bus.interface()->registerService(kServiceName, QDBusConnectionInterface::QueueService,
                                         QDBusConnectionInterface::AllowReplacement);
        exec();
        for (const char* path : kObjectPaths) bus.unregisterObject(path);
        bus.unregisterService(kServiceName);
    }

private:
    InhibitService& service_;
};

}  // namespace

InhibitService::InhibitService() : changed_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

std::unique_ptr<InhibitService> InhibitService::Start(std::string& problem) {
    std::unique_ptr<InhibitService> service(new InhibitService());
    if (!QCoreApplication::instance() || service->changed_.Get() < 0) {
        problem = "cannot answer the session bus";
        return nullptr;
    }
    service->thread_ = std::make_unique<ServiceThread>(*service);
    // The thread takes no signal: termination requests are the host loop's, through its signalfd.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    service->thread_->start();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return service;
}

InhibitService::~InhibitService() {
    if (!thread_) return;
    // A quit asked before the thread's loop runs is lost: ask until it ends.
    do thread_->quit();
    while (!thread_->wait(QDeadlineTimer(100)));
}

bool InhibitService::Inhibited() {
    std::uint64_t changes = 0;
    while (read(changed_.Get(), &changes, sizeof changes) > 0) {
    }
    return inhibits_.load() > 0;
}

void InhibitService::SetInhibits(int count) {
    inhibits_.store(count);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(changed_.Get(), &one, sizeof one);
}

}  // namespace idlehost
