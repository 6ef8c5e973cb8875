#pragma once
// Copying one file whole, with its mode bits, as installers do.
#include <string>
#include <sys/types.h>

namespace platform {

enum class CopyOutcome { Copied, DiskFull, Failed };

// Copies from onto to, replacing a file there, with from's mode bits and addedBits. A copy that
// fails leaves no partial file behind.
CopyOutcome CopyWholeFile(const std::string& from, const std::string& to, mode_t addedBits = 0);

}  // namespace platform
