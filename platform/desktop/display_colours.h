#pragma once
// The toolkit draws its windows in 15 bits per pixel or more: on a display of fewer colours (a
// palette of 256 or less) every window it maps stays blank. Such a display is told of plainly.
#include <string>

namespace platform {

inline constexpr int kFewestDrawableBits = 15;

// When the program's windows go to an X screen of fewer than kFewestDrawableBits bits per pixel:
// says so on standard error and in a window the X server draws itself, waits until the user
// closes it (OK, Enter, Escape or the close box) and returns true. Otherwise returns false at once.
bool RefuseDisplayOfTooFewColours(const std::string& title);

}  // namespace platform
