/*
 * Reads and writes a saver's install list, a sectioned key=value text kept in an "uninstall"
 * folder inside the Windows folder next to each saver's backup folder. InstallRecordText builds
 * the whole text and WriteInstallRecord hands it to platform::ReplaceFileAtomically.
 * ReadInstallRecord pulls each key back through the profile reader. Repeated keys are numbered
 * from 1 and reading stops at the first empty value, so the writer must number without gaps.
 * OtherInstallRecords scans the folder and reads every ".lst" list except the given saver's.
 */
#include "tools/setup/install_record.h"

#include "platform/files/folder_listing.h"
#include "platform/files/profile_file.h"
#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/runtime/number_text.h"

#include <algorithm>
#include <filesystem>

namespace setup {

namespace {

// Size passed to every profile read, 1 << 16 = 65536.
constexpr std::size_t kValueBuffer = 1 << 16;
// Ties a list's file name to its saver: the list of saver "aurora" is "aurora.lst", and
// ReadInstallRecord rejects it if its Saver key says otherwise.
constexpr const char* kListExtension = ".lst";

// Quoted, so that a path with blanks at either end reads back as it was written.
std::string Line(const std::string& key, const std::string& value) { return key + "=\"" + value + "\"\n"; }

}  // namespace

// Linear search comparing paths exactly as written, with no normalising; the first match wins, and
// the result is null when no entry has that path.
const InstalledFile* InstallRecord::Find(const std::string& path) const {
    const auto found = std::find_if(files.begin(), files.end(), [&](const InstalledFile& f) { return f.path == path; });
    return found == files.end() ? nullptr : &*found;
}

std::string InstallRecordFolder() { return platform::WindowsFolderPath() + "/uninstall"; }

std::string InstallRecordPath(const std::string& saver) { return InstallRecordFolder() + "/" + saver + kListExtension; }

std::string BackupFolder(const std::string& saver) { return InstallRecordFolder() + "/" + saver + ".bak"; }

// Numbers backups so that none is overwritten. For target "/w/glowmar" the first try is
// "<saver>.bak/1-glowmar", then "2-glowmar" if that is taken, and so on.
std::string NewBackupPath(const std::string& saver, const std::string& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A failure to make the folder is not reported here; the returned path then fails when the
    // caller moves a file to it.
    fs::create_directories(BackupFolder(saver), error);
    for (int n = 1;; ++n) {
        const std::string path = BackupFolder(saver) + "/" + std::to_string(n) + "-" + fs::path(target).filename().string();
        // symlink_status does not follow links, so a link there, even a dangling one, counts as
        // taken.
        if (!fs::exists(fs::symlink_status(path, error))) return path;
    }
}

std::optional<InstallRecord> ReadInstallRecord(const std::string& path) {
    std::error_code error;
    // A missing list, a folder or anything else that is not a regular file gives nothing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto value = [&](const char* section, const std::string& key) {
        return platform::ReadProfileString(section, key, kValueBuffer, path);
    };
    InstallRecord record;
    record.saver = value("Installation", "Saver");
    // A list speaks for the saver it is named after, and no other.
    if (record.saver.empty() || record.saver + kListExtension != std::filesystem::path(path).filename().string()) return std::nullopt;
    // An Order that is not a number reads as 0, the lowest rank.
    record.order = platform::TextToInteger(value("Installation", "Order")).value_or(0);
    record.windowsFolder = value("Installation", "WindowsFolder");
    record.appFolder = value("Installation", "AppFolder");
    // Earlier folders are read as EarlierAppFolder1, EarlierAppFolder2, and so on, until the first
    // number whose value is empty.
    for (int n = 1;; ++n) {
        std::string folder = value("Installation", "EarlierAppFolder" + std::to_string(n));
        if (folder.empty()) break;
        record.earlierAppFolders.push_back(std::move(folder));
    }
    record.screenSaver = value("Installation", "ScreenSaver");
    record.previousScreenSaver = value("Installation", "PreviousScreenSaver");
    record.wallpaper = value("Installation", "Wallpaper");
    record.previousWallpaper = value("Installation", "PreviousWallpaper");
    record.previousTileWallpaper = value("Installation", "PreviousTileWallpaper");
    record.previousWallpaperStyle = value("Installation", "PreviousWallpaperStyle");
    record.previousDesktopWallpaper = value("Installation", "PreviousDesktopWallpaper");
    for (int n = 1;; ++n) {
        const std::string number = std::to_string(n);
        // All four keys of number n are read before the check, and an empty File value ends the
        // list even if later numbers exist.
        InstalledFile file{value("Files", "File" + number), ParseContentText(value("Files", "Content" + number)),
                           value("Files", "Backup" + number), value("Files", "Kept" + number)};
        if (file.path.empty()) break;
        record.files.push_back(std::move(file));
    }
    for (int n = 1;; ++n) {
        std::string folder = value("Folders", "Folder" + std::to_string(n));
        if (folder.empty()) break;
        record.folders.push_back(std::move(folder));
    }
    return record;
}

// Writes keys in the same sections and numbering that ReadInstallRecord reads, every value quoted
// by Line.
std::string InstallRecordText(const InstallRecord& record) {
    std::string text = "; What the setup of this saver installed; its uninstaller removes exactly this.\n[Installation]\n";
    // Order is written in decimal so TextToInteger reads it back; a value that fails to parse
    // would come back as 0.
    text += Line("Saver", record.saver) + Line("Order", std::to_string(record.order)) + Line("WindowsFolder", record.windowsFolder) + Line("AppFolder", record.appFolder);
    for (std::size_t i = 0; i < record.earlierAppFolders.size(); ++i)
        text += Line("EarlierAppFolder" + std::to_string(i + 1), record.earlierAppFolders[i]);
    text += Line("ScreenSaver", record.screenSaver) + Line("PreviousScreenSaver", record.previousScreenSaver);
    // The five wallpaper keys are written only when a wallpaper was set, so previous values kept
    // without one are not written.
    if (!record.wallpaper.empty())
        text += Line("Wallpaper", record.wallpaper) + Line("PreviousWallpaper", record.previousWallpaper) +
                Line("PreviousTileWallpaper", record.previousTileWallpaper) +
                Line("PreviousWallpaperStyle", record.previousWallpaperStyle) +
                Line("PreviousDesktopWallpaper", record.previousDesktopWallpaper);
    text += "[Files]\n";
    for (std::size_t i = 0; i < record.files.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        const InstalledFile& file = record.files[i];
        text += Line("File" + number, file.path);
        // Content, Backup and Kept appear only when known or non-empty, while File always does,
        // because a File key is what keeps the read loop going.
        if (file.content) text += Line("Content" + number, ContentText(*file.content));
        if (!file.backup.empty()) text += Line("Backup" + number, file.backup);
        if (!file.kept.empty()) text += Line("Kept" + number, file.kept);
    }
    text += "[Folders]\n";
    for (std::size_t i = 0; i < record.folders.size(); ++i) text += Line("Folder" + std::to_string(i + 1), record.folders[i]);
    return text;
}

// The folder is made first and its failure ignored; only the write's result is reported. Mode 0600
// is passed with the text.
bool WriteInstallRecord(const std::string& path, const InstallRecord& record) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return platform::ReplaceFileAtomically(path, InstallRecordText(record), 0600);
}

// Returns an empty vector when the folder cannot be listed. Lists whose Saver does not match their
// file name are already dropped by ReadInstallRecord, and except is compared against the Saver
// value.
std::vector<InstallRecord> OtherInstallRecords(const std::string& except) {
    std::vector<InstallRecord> records;
    const std::optional<std::vector<std::string>> names = platform::ListNormalFiles(InstallRecordFolder());
    if (!names) return records;
    for (const std::string& name : *names) {
        if (!name.ends_with(kListExtension)) continue;
        std::optional<InstallRecord> record = ReadInstallRecord(InstallRecordFolder() + "/" + name);
        if (record && record->saver != except) records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace setup
