#include "platform/termination_request.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<void()> terminationHandler;
QSocketNotifier* notifier = nullptr;  // lives as long as the process

}  // namespace

void OnTerminationRequest(std::function<void()> handler) {
    terminationHandler = std::move(handler);
    if (notifier) return;
    sigset_t requests;
    sigemptyset(&requests);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&requests, signal);
    // Blocked here, the requests wait in the descriptor until the event loop reads them.
    pthread_sigmask(SIG_BLOCK, &requests, nullptr);
    const int fd = signalfd(-1, &requests, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [fd] {
        signalfd_siginfo info;
        while (read(fd, &info, sizeof info) == sizeof info) {
        }
        if (terminationHandler) terminationHandler();
    });
}

}  // namespace platform
