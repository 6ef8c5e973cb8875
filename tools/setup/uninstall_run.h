#pragma once
// The uninstaller: removes what one saver's setup installed, as its install list says, and puts
// back the files that setup replaced.
#include "tools/setup/user_dialog.h"

#include <string>

namespace setup {

// saver names the install list; empty takes the only one there is. Unfinished runs are recovered
// first: a cut-short setup of the saver is undone before what stays installed is removed.
int RunUninstall(const std::string& saver, UserDialog& dialog);

// Finishes a removal of saver that was cut short (runs it again while its list is there); the
// lock is held. False when something could not be removed.
bool FinishRemoval(const std::string& saver, UserDialog& talk);

}  // namespace setup
