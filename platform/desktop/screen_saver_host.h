#pragma once
// What the desktop's screen-saver host tells the shows it starts, beyond their command line.
#include <cstdlib>
#include <string>

namespace platform {

// Set by the host for the shows it starts. Such a show ends with status 0 only when its input
// rules ended it (a locked one: through its password): a show that could not start, could not
// read its settings or was ended from outside says so, and the host starts a locked one again.
inline constexpr const char* kHostedShowVariable = "SCREEN_SAVER_HOSTED";
inline constexpr int kHostedShowEndedOtherwise = 4;

inline bool StartedByScreenSaverHost() { return std::getenv(kHostedShowVariable) != nullptr; }

// Set by the host for a show that locks: the password hash stored when the lock began. A show
// started again after the first ended otherwise locks all the same, with that password, whatever
// another program did to the stored password or its setting meanwhile.
inline constexpr const char* kHostedLockVariable = "SCREEN_SAVER_LOCK";

// The lock the host carries into this show; empty when it carries none.
inline std::string HostedLockHash() {
    const char* hash = StartedByScreenSaverHost() ? std::getenv(kHostedLockVariable) : nullptr;
    return hash ? hash : "";
}

}  // namespace platform
