#include "platform/files/removable_media.h"

#include "platform/files/free_space.h"
#include "platform/files/mount_table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The disk of a block device, which holds the removable flag also for its partitions.
bool IsRemovableDevice(const std::string& majorMinor) {
    std::error_code error;
    fs::path device = fs::canonical("/sys/dev/block/" + majorMinor, error);
    if (error) return false;
    if (fs::exists(device / "partition", error)) device = device.parent_path();
    return FirstLine(device / "removable") == "1";
}

// The file system's own name for itself, where the system has linked one to the device.
std::string FileSystemName(const std::string& source) {
    std::error_code error;
    const fs::path device = fs::canonical(source, error);
    if (error) return {};
    for (const char* folder : {"/dev/disk/by-uuid", "/dev/disk/by-label"}) {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code linkError;
            if (fs::canonical(it->path(), linkError) == device) return it->path().filename().string();
        }
        error.clear();
    }
    return {};
}

// A real mount: the device and the file system's name; without a name the mount itself, which a
// disk change always makes anew.
std::vector<RemovableMedium> MountedMedia() {
    std::vector<RemovableMedium> media;
    std::ostringstream table;
    table << std::ifstream("/proc/self/mountinfo").rdbuf();
    for (const DeviceMount& mount : DeviceMounts(table.str())) {
        if (!IsRemovableDevice(mount.majorMinor)) continue;
        const std::string name = FileSystemName(mount.source);
        std::int64_t free = FreeBytesAt(mount.folder);
        struct statvfs info {};
        // A new file may need a block for its directory entry.
        if (free > 0 && ::statvfs(mount.folder.c_str(), &info) == 0) free = std::max<std::int64_t>(free - static_cast<std::int64_t>(info.f_frsize), 0);
        media.push_back({mount.folder, mount.majorMinor + "/" + (name.empty() ? "mount" + mount.mountId : name), free});
    }
    return media;
}

std::vector<RemovableMedium> StandInMedia(const std::string& setting) {
    std::vector<RemovableMedium> media;
    std::istringstream folders(setting);
    for (std::string folder; std::getline(folders, folder, ';');) {
        struct stat info {};
        if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
        media.push_back({folder, std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino), FreeBytesAt(folder)});
    }
    return media;
}

}  // namespace

std::vector<RemovableMedium> ListRemovableMedia() {
    if (const char* setting = std::getenv(kRemovableMediaVariable)) return StandInMedia(setting);
    return MountedMedia();
}

}  // namespace platform
