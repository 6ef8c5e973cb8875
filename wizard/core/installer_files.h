#pragma once
// The installer's file routines: copying one file with the user's retries, testing that a file
// opens, and the free space and root of the drive that holds a path.
#include <cstdint>
#include <optional>
#include <string>

namespace wizard {

// True when the file can be opened for reading.
bool FileExists(const std::string& path);

// The mount root that holds path (an absolute path); false for an empty or relative path.
bool GetDriveRootPath(const std::string& path, std::string& root);

// Free bytes where path is; -1 when unknown.
std::int64_t GetDriveFreeBytes(const std::string& path);

// Copies srcDir & srcName onto dstDir & dstName (a separator is added to a folder without one).
// A missing source is asked about with Abort, Retry and Ignore: Abort gives false, Ignore no
// result. A copy that fails gives false.
std::optional<bool> CopyInstallFile(std::string srcDir, std::string dstDir, const std::string& srcName,
                                    const std::string& dstName);

}  // namespace wizard
