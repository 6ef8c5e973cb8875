#pragma once
// The install list: what one saver's setup installed, so that its uninstaller removes exactly
// that and puts back what it replaced. One list per saver, in the Windows folder.
#include <optional>
#include <string>
#include <vector>

namespace setup {

struct InstalledFile {
    std::string path;
    std::string backup;         // where the file it replaced was kept, or empty
    std::string previousOwner;  // the saver whose install list named the replaced file, or empty
};

struct InstallRecord {
    std::string saver;
    std::string windowsFolder;
    std::string appFolder;
    std::string screenSaver;          // the engine set as SCRNSAVE.EXE
    std::string previousScreenSaver;  // the value before, or empty
    std::string wallpaper;            // the picture set as the desktop's Wallpaper, or empty
    std::string previousWallpaper;    // the desktop's values before it
    std::string previousTileWallpaper;
    std::string previousWallpaperStyle;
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

// Nothing when the list is missing or cannot be read.
std::optional<InstallRecord> ReadInstallRecord(const std::string& path);
// Replaces the list whole; false when it could not be written.
bool WriteInstallRecord(const std::string& path, const InstallRecord& record);

// Every saver's list but the one of except, read.
std::vector<InstallRecord> OtherInstallRecords(const std::string& except);

}  // namespace setup
