#pragma once
// The screen-saver password of the user, kept as a salted yescrypt hash in a file in the Windows
// folder that only the user can read.
#include <string>
#include <string_view>

namespace platform {

bool ScreenSaverPasswordIsSet();

// The stored hash as it is now; empty when none is stored.
std::string StoredScreenSaverPasswordHash();

// Constant-time comparison against the stored hash, or against storedHash as read earlier; false
// when there is none.
bool VerifyScreenSaverPassword(std::string_view password);
bool VerifyScreenSaverPassword(std::string_view password, const std::string& storedHash);

// Stores the hash of password (replacing the file atomically); an empty password removes it.
bool StoreScreenSaverPassword(std::string_view password);

}  // namespace platform
