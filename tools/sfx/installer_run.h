#pragma once
// The self-extracting installer: the archive appended to this program, checked whole before
// anything of it runs, extracted into a private folder, and the package's setup run from there.
#include "tools/setup/user_dialog.h"

#include <string>

namespace sfx {

// Exit statuses besides the setup's own.
inline constexpr int kDamaged = 3;
inline constexpr int kCancelled = 4;
inline constexpr int kNotExtracted = 5;

// Runs the installer that installerPath holds; the status to exit with.
int RunInstaller(const std::string& installerPath, setup::UserDialog& dialog);

}  // namespace sfx
