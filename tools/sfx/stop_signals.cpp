#include "tools/sfx/stop_signals.h"

#include <csignal>

namespace sfx {

namespace {

// A signal handler can reach nothing but these.
volatile std::sig_atomic_t stopReceived = 0;
volatile std::sig_atomic_t stopChild = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction previous[kCount];

void OnStop(int signal) {
    stopReceived = 1;
    if (stopChild > 0) ::kill(static_cast<pid_t>(stopChild), signal);
}

}  // namespace

StopSignals::StopSignals() {
    stopReceived = 0;
    stopChild = 0;
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, so that a question waiting on the terminal ends with no answer.
    for (int i = 0; i < kCount; ++i) ::sigaction(kStopSignals[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < kCount; ++i) ::sigaction(kStopSignals[i], &previous[i], nullptr);
    stopChild = 0;
}

bool StopSignals::Received() const { return stopReceived != 0; }

void StopSignals::PassTo(pid_t child) { stopChild = child; }

}  // namespace sfx
