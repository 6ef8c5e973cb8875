#pragma once
// The names and folders an installation may use: outside input is checked before it is joined
// to a folder.
#include <string>
#include <string_view>

namespace setup {

// The engine's settings file in the Windows folder, its section, and the registry value that names
// the screen saver.
inline constexpr const char* kSettingsFile = "GLOWMAR.INI";
inline constexpr const char* kSettingsSection = "GLOWMAR";
inline constexpr const char* kScreenSaverValue = "SCRNSAVE.EXE";
// The uninstaller every package places in the Windows folder.
inline constexpr const char* kUninstallerName = "bins42.exe";

// Why text cannot be an installation folder, or empty: the wizard's rules, so that setup takes
// every folder the wizard lets its user choose and no other (platform::CheckFolderPath).
std::string InstallFolderProblem(std::string_view text);

// Why the expanded installation folder cannot be one next to windowsFolder, or empty: it must not
// be, hold or lie in the Windows folder (where the engine's files, the install lists and their
// backups are).
std::string InstallPlaceProblem(const std::string& folder, const std::string& windowsFolder);

// Why another user could change what is installed into folder, or empty: it, or a folder it
// lies in, belongs to another user than this one or root, or others may write into it (a folder
// with the sticky bit, as /tmp, lets none of them take away what is not theirs).
std::string OthersMayWriteProblem(const std::string& folder);

// "~" and a leading "~/" stand for the home folder of the user installing.
std::string ExpandHome(std::string_view text);

// The installation folder of a saver that names none.
std::string DefaultInstallFolder(const std::string& saverName);

}  // namespace setup
