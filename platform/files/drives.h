#pragma once
// Drives in place of drive letters: a drive is a root where file systems are mounted for the user.
#include <string>
#include <vector>

namespace platform {

// "/" first, then every folder directly inside /media/<user>, /run/media/<user> and /mnt.
std::vector<std::string> ListDrives();

// The longest of drives that is path itself or one of its folders above it; "/" when none is.
std::string DriveOfPath(const std::string& path, const std::vector<std::string>& drives);
// The same over ListDrives().
std::string DriveOfPath(const std::string& path);

}  // namespace platform
