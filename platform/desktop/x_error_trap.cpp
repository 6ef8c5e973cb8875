/*
 * Routes Xlib errors to the live trap, which records their request serials. Each sync puts errors
 * of earlier or still unanswered requests on the right side of the trap.
 */
#include "platform/desktop/x_error_trap.h"

#include <X11/Xlib.h>

namespace platform {

namespace {

// Xlib's handler takes no context: the trap that lives.
std::vector<unsigned long>* trappedFailures = nullptr;

int NoteFailure(Display*, XErrorEvent* error) {
    if (trappedFailures) trappedFailures->push_back(error->serial);
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trappedFailures = &failures_;
    previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(NoteFailure));
}

XErrorTrap::~XErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
    trappedFailures = nullptr;
}

const std::vector<unsigned long>& XErrorTrap::Failures() {
    // Syncing first makes the server answer every request made so far.
    XSync(display_, False);
    return failures_;
}

}  // namespace platform
