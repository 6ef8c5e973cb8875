#pragma once
// While the installer extracts or runs a package's setup, SIGTERM and SIGINT do not end it at
// once: they are noted and passed on to the setup, and the installer ends after it has removed
// or taken back what it wrote.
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
