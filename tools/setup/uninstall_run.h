#pragma once
// The uninstaller: removes what one saver's setup installed, as its install list says, and puts
// back the files that setup replaced.
#include "tools/setup/user_dialog.h"

#include <string>

namespace setup {

// saver names the install list; empty takes the only one there is.
int RunUninstall(const std::string& saver, UserDialog& dialog);

}  // namespace setup
