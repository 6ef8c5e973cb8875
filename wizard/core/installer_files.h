#pragma once
// The installer's file routines: copying one file with the user's retries and its version check,
// testing that a file opens, and the free space and root of the drive that holds a path.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wizard {

// True when the file can be opened for reading.
bool FileExists(const std::string& path);

// The mount root that holds path (an absolute path); false for an empty or relative path.
bool GetDriveRootPath(const std::string& path, std::string& root);

// Free bytes where path is; -1 when unknown.
std::int64_t GetDriveFreeBytes(const std::string& path);

// The version text of a file's version resource, "" without one. Programs here are ELF files,
// which carry no version resource, as texts and cabinets carry none: the text is always "".
std::string ReadFileVersionText(const std::string& path);

// True when version text newer stands for a later version than older: their "."-separated fields
// compared as numbers from the left (4.0.0.10 is newer than 4.0.0.9), a missing field counting
// as 0 and a field that is not a number as 0.
bool IsNewerVersion(std::string_view newer, std::string_view older);

// Copies srcDir & srcName onto dstDir & dstName (a separator is added to a folder without one).
// A missing source is asked about with Abort, Retry and Ignore: Abort gives false, Ignore no
// result. When both files have version texts and the source is not newer, nothing is copied and
// the result is true. A copy that fails gives false.
std::optional<bool> CopyInstallFile(std::string srcDir, std::string dstDir, const std::string& srcName,
                                    const std::string& dstName);

}  // namespace wizard
