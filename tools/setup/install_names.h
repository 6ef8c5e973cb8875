#pragma once
// The names and folders an installation may use: outside input is checked before it is joined
// to a folder.
#include <string>
#include <string_view>

namespace setup {

// Why text cannot be an installation folder, or empty: the wizard's rules, so that setup takes
// every folder the wizard lets its user choose and no other (platform::CheckFolderPath).
std::string InstallFolderProblem(std::string_view text);

// "~" and a leading "~/" stand for the home folder of the user installing.
std::string ExpandHome(std::string_view text);

// The installation folder of a saver that names none.
std::string DefaultInstallFolder(const std::string& saverName);

}  // namespace setup
