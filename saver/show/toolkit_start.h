#pragma once
// The toolkit's start for each mode: the modes that open no window need no display, and a window
// mode without one ends with one line that says so instead of the toolkit's abort.
#include "saver/show/command_line.h"

#include <QtGlobal>
#include <string>
#include <vector>

namespace show {

// The program's arguments for the toolkit. Preview and open-address open no window, so they run
// on the toolkit's off-screen platform, which needs no display.
class ToolkitArguments {
public:
    ToolkitArguments(int argc, char** argv, SaverMode mode);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    // The toolkit keeps both for the life of the application object.
    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::string platformOption_ = "-platform";
    std::string offscreenPlatform_ = "offscreen";
    std::vector<char*> values_;
    int count_ = 0;
};

// While it lives (around the construction of the application object), the toolkit's messages are
// held back; when the toolkit cannot open its platform, the program ends with status 1 and the
// one line "glowmar: cannot open the display ..." on standard error.
class DisplayOpenGuard {
public:
    DisplayOpenGuard();
    ~DisplayOpenGuard();
    DisplayOpenGuard(const DisplayOpenGuard&) = delete;
    DisplayOpenGuard& operator=(const DisplayOpenGuard&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace show
