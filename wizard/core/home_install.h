#pragma once
// The wizard's own installation: its base folder, the home folder inside it, the support files
// copied into both, and the packaging keys of "pelmora.ini" in the Windows folder.
#include <string>
#include <vector>

namespace wizard {

// The home folder's name inside the base folder: five characters, as the start-up expects.
inline constexpr const char* kHomeFolderName = "files";

struct HomeInstallation {
    std::string baseFolder;                 // absolute, with a trailing separator
    std::string homeFolder;                 // baseFolder & kHomeFolderName & "/"
    std::vector<std::string> supportFiles;  // SUPFILE1..n, in that order
    long long supportBytes = 0;             // FILESIZE
    std::string settingsKeptAs;             // where an unreadable pelmora.ini was set aside, or empty
};

// ~/.local/share/pelmora/ (from HOME).
std::string DefaultBaseFolder();

// Makes baseFolder and its home folder, copies every plain file of supportFolder into the home
// folder and every plain file of supportFolder & "/base" into the base folder (either folder may
// be missing), and writes home_dir, FILECOUNT, FILESIZE, SUPFILE1..n and SUPSIZE1..n into
// windowsDir & "pelmora.ini" in one rewrite, removing the keys an earlier installation left
// beyond n; a pelmora.ini that cannot be read is first set aside with ".bak" added to its name.
// Every file is copied whole under a staging name before any takes its place, so a failure (the
// disk full, with the bytes needed and free) leaves an earlier installation as it was. The
// project files already in the home folder stay. On failure, the reason is in error.
bool InstallHome(const std::string& baseFolder, const std::string& supportFolder, const std::string& windowsDir,
                 HomeInstallation& installed, std::string& error);

}  // namespace wizard
