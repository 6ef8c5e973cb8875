#pragma once
// Opens a document, folder or address with the desktop's handler: xdg-open, found in PATH.
#include <string>

namespace platform {

// True when the opener started. target goes to the opener as one argument.
bool ShellOpen(const std::string& target, const std::string& workingFolder = {});

}  // namespace platform
