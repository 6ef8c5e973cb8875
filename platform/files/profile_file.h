#pragma once
// Profile files (INI) with the semantics the system's settings rely on: sections and keys match
// without regard to case, the first match wins, a write changes one line and keeps every other
// line byte for byte, and a rewrite is atomic.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The value of key in section, cut to at most bufferSize - 1 bytes (never inside a UTF-8
// character); empty when the file, the section or the key is missing. A file given as a bare
// name is looked up in the Windows folder; names match without regard to case.
std::string ReadProfileString(std::string_view section, std::string_view key, std::size_t bufferSize,
                              const std::string& file);

// Sets key = value, creating the file, the section or the key where missing. False when the write
// failed: the file could not be written, or the entry is one IsWritableProfileEntry refuses.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& file);

// Removes the key's line (the first match). False only when the file could not be written.
bool DeleteProfileKey(std::string_view section, std::string_view key, const std::string& file);

// Removes the section's header and every line up to the next section.
bool DeleteProfileSection(std::string_view section, const std::string& file);

}  // namespace platform
