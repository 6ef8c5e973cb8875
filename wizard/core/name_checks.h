#pragma once
// Checks and defaults of the texts that the pages take and the build later turns into names: the saver's name
// (a setup-list section and a folder name) and the installation folder.
#include <string>
#include <string_view>

namespace wizard {

// text without the blanks at its start and end.
std::string TrimBlanks(std::string_view text);

// The characters a saver name cannot hold, besides control characters.
inline constexpr std::string_view kSaverNameForbidden = "\\/:*?\"<>|[]=;";

// Not empty and free of kSaverNameForbidden and control characters; name is already trimmed.
bool IsValidSaverName(std::string_view name);

// The installation folder on the machine where the package is installed, by the rules the setup
// program checks it with (platform::CheckFolderPath). path is trimmed in place first, as the
// caller stores it; the current folder is never changed.
bool IsValidPath(std::string& path);

// The default installation folder of a saver on the machine where its package is installed, in
// place of the Windows "c:\Program Files\" & name; the setup program expands the "~".
std::string DefaultInstallDir(const std::string& saverName);

// The folder the project's saver installs into: the installation-folder page's, else the default
// one of the saver's name.
std::string ProjectInstallDir(const std::string& installDir, const std::string& saverName);

}  // namespace wizard
