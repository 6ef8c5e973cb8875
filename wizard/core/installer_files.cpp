/*
 * Finds the mount root of an absolute path and the free bytes there, refusing empty or relative
 * paths.
 */
#include "wizard/core/installer_files.h"

#include "platform/files/drives.h"
#include "platform/files/free_space.h"

#include <cstdint>

namespace wizard {

bool GetDriveRootPath(const std::string& path, std::string& root) {
    if (path.empty() || path.front() != '/') return false;
    root = platform::DriveOfPath(path);
    return true;
}

std::int64_t GetDriveFreeBytes(const std::string& path) {
    std::string root;
    // An empty or relative path gives -1, the same as space that cannot be told.
    if (!GetDriveRootPath(path, root)) return -1;
    return platform::FreeBytesAt(path);
}

}  // namespace wizard
