#pragma once
// The setup program: installs a package's saver as its setup list says.
#include "tools/setup/user_dialog.h"

#include <string>

namespace setup {

// Exit statuses of the setup and the uninstaller.
inline constexpr int kDone = 0;
inline constexpr int kStopped = 1;     // refused, cancelled or failed before the saver was complete
inline constexpr int kIncomplete = 2;  // installed, but the engine does not start, or cannot be a screen saver, here

// Installs from packageFolder (where setup.lst, the cabinets and the package files are). dialog
// is asked nothing when the package's GLOWMAR.INI says SilentInstallation 1; silentDialog then
// takes every message.
int RunSetup(const std::string& packageFolder, UserDialog& dialog, UserDialog& silentDialog);

}  // namespace setup
