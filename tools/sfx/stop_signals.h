#pragma once
// While the installer runs, SIGTERM, SIGINT and SIGHUP (its terminal closed) do not end it at
// once: they are noted, end a question that waits on the terminal with no answer, stop an
// extraction and are passed on to the package's setup, and the installer ends after it has
// removed or taken back what it wrote, its private folders too.
#include <sys/types.h>

namespace sfx {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A stop signal came since the object was made.
    bool Received() const;
    // The program a later stop signal is passed on to; 0 for none.
    void PassTo(pid_t child);
};

}  // namespace sfx
