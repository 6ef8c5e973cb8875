/*
 * Delivers SIGTERM, SIGINT and SIGHUP to the event loop as a call. HoldTerminationRequests blocks
 * them, so they stay pending. OnTerminationRequest then reads them from a signalfd that a notifier
 * watches, and calls whichever handler was stored last.
 */
#include "platform/runtime/termination_request.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<void()> terminationHandler;
QSocketNotifier* notifier = nullptr;  // lives as long as the process

sigset_t Requests() {
    sigset_t requests;
    sigemptyset(&requests);
    for (int request : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&requests, request);
    return requests;
}

}  // namespace

void HoldTerminationRequests() {
    const sigset_t requests = Requests();
    pthread_sigmask(SIG_BLOCK, &requests, nullptr);
}

void OnTerminationRequest(std::function<void()> handler) {
    terminationHandler = std::move(handler);
    // Only the first successful call opens the descriptor; a later call just swaps the handler
    // that the connected lambda reads.
    if (notifier) return;
    const sigset_t requests = Requests();
    const int fd = signalfd(-1, &requests, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [fd] {
        signalfd_siginfo info;
        // Reads until the non-blocking descriptor is empty, so several requests pending at once
        // give a single call.
        while (read(fd, &info, sizeof info) == sizeof info) {
        }
        if (terminationHandler) terminationHandler();
    });
}

}  // namespace platform
