#pragma once
// Removable media in place of drive a:: the mounted file systems whose block device is removable.
// A medium is known by the identity of the file system mounted, never by where it is mounted, so
// a disk change shows even when the new disk is mounted where the old one was.
// Tests stand media in with folders: REMOVABLE_MEDIA="/folder;/other" names them (each present
// while the folder exists, its free bytes from FOLDER_QUOTAS), and a test changes the medium by
// putting another folder in the same place.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kRemovableMediaVariable = "REMOVABLE_MEDIA";

struct RemovableMedium {
    std::string folder;       // where its files are
    std::string identity;     // differs between two media, also two mounted in one place
    std::int64_t freeBytes;   // what a new file may take; -1 when it cannot be told
};

// The media present now, in the order they were mounted (or named).
std::vector<RemovableMedium> ListRemovableMedia();

}  // namespace platform
