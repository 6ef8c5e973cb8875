#pragma once
// Which files of an install list are still the ones its setup placed: the only files an
// uninstaller removes and a later setup of the same saver takes as its own. A list is plain text
// anyone may edit, so nothing it names is trusted before it passes these checks.
#include "tools/setup/install_record.h"

#include <string>
#include <vector>

namespace setup {

// The folders one saver's setup writes files into, each file directly inside one of them.
struct InstallScope {
    std::string saver;
    std::string windows;                    // the Windows folder (its engine files)
    std::string app;                        // the installation folder; empty when the list's is none the setup takes
    std::vector<std::string> earlierApps;   // the folders earlier setups installed into, as far as they pass too
    std::vector<std::string> entryFolders;  // the menu, desktop-entry and autostart folders
};

// The scope of record's saver here: the Windows folder and entry folders of this user, and the
// list's installation folder when the setup would install there.
InstallScope ScopeOf(const InstallRecord& record);

// path lies directly in one of the scope's folders (links in the folders resolved), is not the
// registry store, and names no folder of its own.
bool InScope(const InstallScope& scope, const std::string& path);

// The engine's settings file of the Windows folder: the engine and its settings window rewrite it,
// so it is the saver's whatever it holds.
bool IsEngineSettings(const InstallScope& scope, const std::string& path);

// file is in scope, a regular file, and holds what the setup placed (for a list of an older setup,
// which recorded no content: one of the engine's files or one of this saver's menu entries).
bool StillPlaced(const InstallScope& scope, const InstalledFile& file);

// path names something directly in saver's own backup folder: the receiver's file, folder or link
// kept aside, never followed.
bool OwnBackup(const std::string& saver, const std::string& path);

// folder is one of the scope's folders, its backup folder or the folder of the lists, or a folder
// on the way to one of them: one that its setup may have made. Never the home folder or one that holds it.
bool OnTheWay(const InstallScope& scope, const std::string& folder);

// record with only what passes the checks: its files, their backups and kept files, and its folders.
InstallRecord Checked(const InstallRecord& record);

}  // namespace setup
