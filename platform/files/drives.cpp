/*
 * Builds the list of mount roots that stand in for drive letters, and picks the one holding a path
 * by the longest prefix that ends at a separator.
 */
#include "platform/files/drives.h"

#include "platform/files/file_names.h"
#include "platform/files/folder_listing.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

std::string UserName() {
    // A failed lookup gives an empty name, and the per-user roots under /media and /run/media are
    // then skipped.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
    return found->pw_name;
}

bool HoldsPath(const std::string& drive, const std::string& path) {
    // The root holds every absolute path, and the general test would wrongly demand a second
    // separator after it.
    if (drive == "/") return !path.empty() && path.front() == kPathSeparator;
    // The match must end at a separator: /mnt/usb holds /mnt/usb/a but not /mnt/usb2.
    return path.compare(0, drive.size(), drive) == 0 && (path.size() == drive.size() || path[drive.size()] == kPathSeparator);
}

}  // namespace

std::vector<std::string> ListDrives() {
    std::vector<std::string> drives{"/"};
    std::vector<std::string> mountRoots;
    if (const std::string user = UserName(); !user.empty()) {
        mountRoots.push_back("/media/" + user);
        mountRoots.push_back("/run/media/" + user);
    }
    mountRoots.push_back("/mnt");
    for (const std::string& root : mountRoots) {
        // A mount root that is missing or cannot be listed adds nothing.
        for (const std::string& name : ListSubfolders(root).value_or(std::vector<std::string>{}))
            drives.push_back((fs::path(root) / name).string());
    }
    return drives;
}

std::string DriveOfPath(const std::string& path, const std::vector<std::string>& drives) {
    const std::string folder = WithoutTrailingSeparator(path);
    // A path under no listed drive, a relative one included, keeps "/". The strict size test keeps
    // the longest match, so for /mnt/usb/a the drive /mnt/usb wins over /mnt.
    std::string best = "/";
    for (const std::string& given : drives) {
        const std::string drive = WithoutTrailingSeparator(given);
        if (drive.size() > best.size() && HoldsPath(drive, folder)) best = drive;
    }
    return best;
}

std::string DriveOfPath(const std::string& path) { return DriveOfPath(path, ListDrives()); }

}  // namespace platform
