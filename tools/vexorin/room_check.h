#pragma once
// Before a byte is fetched: whether the image folder's disk holds what the list asks for, with room
// to spare for the rest of the system.
#include "manifest.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vexorin {

// Left free on the disk after the update, so the desktop and its programs can still write.
inline constexpr std::uint64_t kKeptFreeBytes = 64ull << 20;

struct RoomShortage {
    std::uint64_t needed = 0;  // the most the run holds at once beyond what the folder holds now, with kKeptFreeBytes
    std::uint64_t free = 0;
};

// Files are fetched one after another, each replacing the folder's file of its name only once it is
// complete: the room needed is the highest point of that sequence. Nothing when it fits, or when the
// free space cannot be told.
std::optional<RoomShortage> CheckRoom(const std::filesystem::path& folder, const std::vector<ManifestEntry>& entries);

}  // namespace vexorin
