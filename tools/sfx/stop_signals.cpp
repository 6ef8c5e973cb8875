#include "tools/sfx/stop_signals.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace sfx {

namespace {

// A signal handler can reach nothing but these.
volatile std::sig_atomic_t stopReceived = 0;
volatile std::sig_atomic_t stopChild = 0;
// An empty input put in place of standard input: a question asked later, or one whose read had
// not begun when the signal came, ends with no answer.
volatile std::sig_atomic_t emptyInput = -1;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kCount = sizeof kStopSignals / sizeof kStopSignals[0];
struct sigaction previous[kCount];

void OnStop(int signal) {
    stopReceived = 1;
    if (emptyInput >= 0) ::dup2(emptyInput, STDIN_FILENO);
    if (stopChild > 0) ::kill(static_cast<pid_t>(stopChild), signal);
}

}  // namespace

StopSignals::StopSignals() {
    stopReceived = 0;
    stopChild = 0;
    emptyInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, so that a read of a question waiting on the terminal ends too.
    for (int i = 0; i < kCount; ++i) ::sigaction(kStopSignals[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    for (int i = 0; i < kCount; ++i) ::sigaction(kStopSignals[i], &previous[i], nullptr);
    stopChild = 0;
    if (emptyInput >= 0) ::close(emptyInput);
    emptyInput = -1;
}

bool StopSignals::Received() const { return stopReceived != 0; }

void StopSignals::PassTo(pid_t child) { stopChild = child; }

}  // namespace sfx
