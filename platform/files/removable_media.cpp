#include "platform/files/removable_media.h"

#include "platform/files/free_space.h"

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

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// mountinfo writes a blank, a tab, a line feed and a backslash in a path as octal escapes.
std::string Unescaped(const std::string& field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::string digits = field.substr(i + 1, 3);
        if (field[i] == '\\' && digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
            text += static_cast<char>(std::stoi(digits, nullptr, 8));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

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
    std::ifstream in("/proc/self/mountinfo");
    for (std::string line; std::getline(in, line);) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos) continue;
        const std::vector<std::string> fields = Split(line.substr(0, dash), ' ');
        const std::vector<std::string> tail = Split(line.substr(dash + 3), ' ');
        if (fields.size() < 5 || tail.size() < 2 || !tail[1].starts_with("/dev/")) continue;
        if (!IsRemovableDevice(fields[2])) continue;
        const std::string folder = Unescaped(fields[4]);
        const std::string name = FileSystemName(Unescaped(tail[1]));
        std::int64_t free = FreeBytesAt(folder);
        struct statvfs info {};
        // A new file may need a block for its directory entry.
        if (free > 0 && ::statvfs(folder.c_str(), &info) == 0) free = std::max<std::int64_t>(free - static_cast<std::int64_t>(info.f_frsize), 0);
        media.push_back({folder, fields[2] + "/" + (name.empty() ? "mount" + fields[0] : name), free});
    }
    return media;
}

std::vector<RemovableMedium> StandInMedia(const std::string& setting) {
    std::vector<RemovableMedium> media;
    for (const std::string& folder : Split(setting, ';')) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) continue;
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
