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
};

// ~/.local/share/pelmora/ (from HOME).
std::string DefaultBaseFolder();

// Makes baseFolder and its home folder, copies every plain file of supportFolder into the home
// folder and every plain file of supportFolder & "/base" into the base folder (either folder may
// be missing), and writes home_dir, FILECOUNT, FILESIZE and SUPFILE1..n into windowsDir &
// "pelmora.ini", removing SUPFILE keys an earlier installation left beyond n. The project files
// already in the home folder stay. On failure, the reason is in error.
bool InstallHome(const std::string& baseFolder, const std::string& supportFolder, const std::string& windowsDir,
                 HomeInstallation& installed, std::string& error);

}  // namespace wizard
