#pragma once
// Copying one file whole, with its mode bits, as installers do.
#include <string>

namespace platform {

enum class CopyOutcome { Copied, DiskFull, Failed };

// Copies from onto to, replacing a file there. A copy that fails leaves no partial file behind.
CopyOutcome CopyWholeFile(const std::string& from, const std::string& to);

}  // namespace platform
