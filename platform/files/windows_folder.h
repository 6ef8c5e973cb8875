#pragma once
// The one folder that stands for the Windows directory: installed files, settings and the
// registry store live there.
#include <string>

namespace platform {

// The environment variable that overrides the per-user default folder.
inline constexpr const char* kWindowsFolderVariable = "WINDIR";

// The folder's path without a trailing separator; nothing is created.
std::string WindowsFolderPath();

// The folder's path as above, created (with its parents) when it does not exist yet.
std::string GetWindowsDirectory();

}  // namespace platform
