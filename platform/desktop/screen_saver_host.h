#pragma once
// What the desktop's screen-saver host tells the shows it starts, beyond their command line.
#include <cstdlib>

namespace platform {

// Set by the host for the shows it starts. Such a show ends with status 0 only when its input
// rules ended it (a locked one: through its password): a show that could not start, could not
// read its settings or was ended from outside says so, and the host starts a locked one again.
inline constexpr const char* kHostedShowVariable = "SCREEN_SAVER_HOSTED";
inline constexpr int kHostedShowEndedOtherwise = 4;

inline bool StartedByScreenSaverHost() { return std::getenv(kHostedShowVariable) != nullptr; }

}  // namespace platform
