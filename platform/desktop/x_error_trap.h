#pragma once
// Errors of the requests made on an Xlib connection while a trap lives are noted, not fatal:
// windows of other programs go at any time, and what another program holds is refused with an
// error. One trap at a time, on the thread that owns the connection.
#include <vector>

struct _XDisplay;

namespace platform {

class XErrorTrap {
public:
    explicit XErrorTrap(_XDisplay* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // The serials of the requests that failed so far, once the server has answered every one made.
    const std::vector<unsigned long>& Failures();

private:
    _XDisplay* display_;
    std::vector<unsigned long> failures_;
    void (*previous_)();  // the handler before, of Xlib's type
};

}  // namespace platform
