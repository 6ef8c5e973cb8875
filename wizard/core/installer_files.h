#pragma once
// The installer's file routines: the free space and root of the drive that holds a path.
#include <cstdint>
#include <string>

namespace wizard {

// The mount root that holds path (an absolute path); false for an empty or relative path.
bool GetDriveRootPath(const std::string& path, std::string& root);

// Free bytes where path is; -1 when unknown.
std::int64_t GetDriveFreeBytes(const std::string& path);

}  // namespace wizard
