/*
 * Replays the list in order to find the room an update needs. Each name's present size is read
 * once, keyed by its lowercased name, and is then set to the listed length, so a later entry of
 * that name sees what the earlier one left. The highest point of the running growth, plus
 * kKeptFreeBytes, is compared with the free bytes reported for the folder.
 */
#include "room_check.h"

#include "folder_names.h"
#include "platform/runtime/ascii_case.h"

#include "platform/files/free_space.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace vexorin {

std::optional<RoomShortage> CheckRoom(const std::filesystem::path& folder, const std::vector<ManifestEntry>& entries) {
    // Sizes by name without case, as the run will have left them so far.
    std::map<std::string, std::uint64_t> sizes;
    std::int64_t grown = 0, peak = 0;
    for (const ManifestEntry& entry : entries) {
        const std::string key = platform::AsciiLowerCase(entry.name);
        auto known = sizes.find(key);
        if (known == sizes.end()) {
            std::error_code error;
            const std::filesystem::path present = FolderEntryFor(folder, entry.name);
            const std::uint64_t size = std::filesystem::is_regular_file(present, error) ? std::filesystem::file_size(present, error) : 0;
            known = sizes.emplace(key, error ? 0 : size).first;
        }
        const auto length = static_cast<std::int64_t>(entry.length);
        // Example: a.jpg of 10 bytes is in the folder and the list gives a.jpg 30, then b.jpg 5.
        // Peak becomes 30 and grown 20; then peak stays 30, since 20+5 is lower.
        peak = std::max(peak, grown + length);  // the new file complete, the old one not yet replaced
        grown += length - static_cast<std::int64_t>(known->second);
        known->second = entry.length;
    }
    const std::int64_t free = platform::FreeBytesAt(folder.string());
    const std::uint64_t needed = static_cast<std::uint64_t>(peak) + kKeptFreeBytes;
    if (free < 0 || needed <= static_cast<std::uint64_t>(free)) return std::nullopt;
    return RoomShortage{needed, static_cast<std::uint64_t>(free)};
}

}  // namespace vexorin
