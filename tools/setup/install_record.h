#pragma once
// The install list: what one saver's setup installed, so that its uninstaller removes exactly
// that and puts back what it replaced. One list per saver, in the Windows folder.
#include "tools/setup/file_content.h"

#include <optional>
#include <string>
#include <vector>

namespace setup {

struct InstalledFile {
    std::string path;
    std::optional<FileContent> content;  // what the setup placed there; unknown in lists of older setups
    std::string backup;  // where the receiver's file it replaced was kept, or empty
    std::string kept;    // this saver's own file, kept while another saver's stands in its place, or empty
};

struct InstallRecord {
    std::string saver;
    int order = 0;  // counts up with each installation: the highest is the saver installed last
    std::string windowsFolder;
    std::string appFolder;
    std::vector<std::string> earlierAppFolders;  // where earlier setups of the saver installed it
    std::string screenSaver;          // the engine set as SCRNSAVE.EXE
    std::string previousScreenSaver;  // the value before, or empty
    std::string wallpaper;            // the picture set as the desktop's Wallpaper, or empty
    std::string previousWallpaper;    // the desktop's values before it
    std::string previousTileWallpaper;
    std::string previousWallpaperStyle;
    std::string previousDesktopWallpaper;  // what the desktop itself reported it showed (platform::DesktopWallpaperState)
    std::vector<InstalledFile> files;
    std::vector<std::string> folders;  // made by the setup, in the order made

    const InstalledFile* Find(const std::string& path) const;
};

// The folder of the lists and backups: "uninstall" in the Windows folder.
std::string InstallRecordFolder();
// The list of the saver named saver (a bare name).
std::string InstallRecordPath(const std::string& saver);
// Where the backups of files the saver's setup replaced are kept.
std::string BackupFolder(const std::string& saver);
// A new path in that folder (made if missing) for a file kept aside from target.
std::string NewBackupPath(const std::string& saver, const std::string& target);

// Nothing when the list is missing, cannot be read or names another saver than its file name.
std::optional<InstallRecord> ReadInstallRecord(const std::string& path);
// The list's text, as it is written.
std::string InstallRecordText(const InstallRecord& record);
// Replaces the list whole; false when it could not be written.
bool WriteInstallRecord(const std::string& path, const InstallRecord& record);

// Every saver's list but the one of except, read.
std::vector<InstallRecord> OtherInstallRecords(const std::string& except);

}  // namespace setup
