#pragma once
// The size of a file that a listing named a moment ago: it may be gone by now.
#include <cstdint>
#include <optional>
#include <string>

namespace wizard {

// The bytes of the file at path (64-bit); nothing when it is gone or cannot be looked at.
std::optional<std::int64_t> FileBytes(const std::string& path);

}  // namespace wizard
