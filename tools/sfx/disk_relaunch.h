#pragma once
// A stub started from the first disk of a set keeps that disk's file system busy while it runs,
// so the disk could not be changed: it starts again from a copy in a private folder, which then
// reads the disks and removes itself when it ends.
#include <optional>
#include <string>

namespace sfx {

inline constexpr const char* kFirstDiskSwitch = "--first-disk";

// Starts the copy in place of this process; returns only when that cannot be done.
void RelaunchFromCopy(const std::string& self);

// In the copy (started with kFirstDiskSwitch and the first disk's file): that file. Nothing in
// any other start.
std::optional<std::string> FirstDiskOfCopy(int argc, char** argv);

// Removes the copy and its folder once the copy is done.
void RemoveCopy(const std::string& self);

}  // namespace sfx
