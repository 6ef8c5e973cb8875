#pragma once
// The wallpaper the package's maker chose (WPFileName and WPTileOption of its settings): one of
// the installed pictures, shown on the desktop once the saver is installed, and the desktop's
// earlier wallpaper given back when the saver is removed.
#include "tools/setup/install_record.h"
#include "tools/setup/run_journal.h"

#include <string>

namespace setup {

// Shows the chosen picture of the installed settings, laid out as chosen, and keeps in record
// what the desktop had before (from the first installation of the saver on). What the user should
// know when the picture could not be shown, or empty. The change is noted in journal first.
std::string InstallChosenWallpaper(const std::string& settingsFile, const std::string& appFolder, InstallRecord& record,
                                   RunJournal& journal);

// The desktop's earlier wallpaper again, while it still shows the one the setup installed.
void RestoreWallpaper(const InstallRecord& record);

}  // namespace setup
