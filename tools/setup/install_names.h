#pragma once
// The names and folders an installation may use: outside input is checked before it is joined
// to a folder.
#include "platform/files/file_names.h"

#include <string>
#include <string_view>

namespace setup {

using platform::IsBareName;

// Why text cannot be an installation folder, or empty: it must be absolute or start with "~/",
// hold no "." or ".." part and no control characters, and have at most 255 bytes.
std::string InstallFolderProblem(std::string_view text);

// "~" and a leading "~/" stand for the home folder of the user installing.
std::string ExpandHome(std::string_view text);

// The installation folder of a saver that names none.
std::string DefaultInstallFolder(const std::string& saverName);

}  // namespace setup
