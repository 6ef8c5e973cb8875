#pragma once
// What the zip writer and reader share: the format's constants and the rules for entry names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip_format {

// Deflate cannot shrink data by more than this, so a larger declared size is a lie.
inline constexpr std::uint64_t kDeflateRatioLimit = 1032;
inline constexpr std::size_t kChunk = 1 << 16;
inline constexpr unsigned kMadeByUnix = 3;

// Why name cannot be an entry extracted inside a folder; empty when it can.
std::string NameProblem(std::string_view name);

// The name's parts between its slashes.
std::vector<std::string> NameParts(std::string_view name);

// Writes all count bytes to fd; false on a write error.
bool WriteAll(int fd, const char* bytes, std::size_t count);

}  // namespace platform::zip_format
