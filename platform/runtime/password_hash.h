#pragma once
// Passwords kept as salted yescrypt hashes, never in a reversible form.
#include <string>
#include <string_view>

namespace platform {

// The longest password that can be hashed, in characters: the hashing takes at most 511 bytes,
// and a character takes at most 4 of them.
inline constexpr int kMaxPasswordCharacters = 127;

// A fresh salted hash of password; empty when password holds a NUL byte or no salt could be made.
std::string HashPassword(std::string_view password);

// Hashes password with hash's salt and compares the result in constant time. False for an empty
// or malformed hash and for a password holding a NUL byte.
bool PasswordMatchesHash(std::string_view password, std::string_view hash);

}  // namespace platform
