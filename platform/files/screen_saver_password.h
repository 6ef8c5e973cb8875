#pragma once
// The screen-saver password of the user, kept as a salted yescrypt hash in a file in the Windows
// folder that only the user can read.
#include <string>
#include <string_view>

namespace platform {

bool ScreenSaverPasswordIsSet();

// Constant-time comparison against the stored hash; false when none is stored.
bool VerifyScreenSaverPassword(std::string_view password);

// Stores the hash of password (replacing the file atomically); an empty password removes it.
bool StoreScreenSaverPassword(std::string_view password);

}  // namespace platform
