/*
 * Shows the wallpaper named by the package's settings file and later gives the desktop back its
 * earlier one. InstallChosenWallpaper accepts only a bare name that the install record lists under
 * appFolder. It reads the store's Wallpaper, TileWallpaper and WallpaperStyle and the desktop's
 * own state, notes them in the journal, keeps them in the record, and then applies the picture.
 * RestoreWallpaper writes those earlier values back, but only while the store still names the
 * installed picture.
 */
#include "tools/setup/package_wallpaper.h"

#include "platform/desktop/desktop_wallpaper.h"
#include "platform/files/path_checks.h"
#include "platform/files/profile_file.h"
#include "platform/files/registry_store.h"
#include "platform/runtime/number_text.h"
#include "saverlib/wallpaper.h"

#include <optional>

namespace setup {

namespace {

// Section of the settings file that holds the WP keys read below.
constexpr const char* kSettingsSection = "GLOWMAR";
constexpr std::size_t kValueBuffer = 4096;

std::string Setting(const std::string& file, const char* key) {
    return platform::ReadProfileString(kSettingsSection, key, kValueBuffer, file);
}

}  // namespace

std::string InstallChosenWallpaper(const std::string& settingsFile, const std::string& appFolder, InstallRecord& record,
                                   RunJournal& journal) {
    // An empty name means the maker chose no wallpaper; the empty return tells the user nothing.
    const std::string name = Setting(settingsFile, "WPFileName");
    if (name.empty()) return {};
    const std::string picture = appFolder + "/" + name;
    // A name with any folder part, or a picture the record does not list, is refused, so the
    // desktop can only point at a file the setup installed.
    if (!platform::IsBareName(name) || !record.Find(picture))
        return "The wallpaper " + name + " is not among the installed pictures; the desktop keeps its own.";
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    if (!key) return "The wallpaper was not set: " + platform::RegistryStorePath() + " cannot be opened.";
    // A scratch record holding only the values from before; the real record takes them over below
    // only on the first installation.
    InstallRecord before;
    before.previousWallpaper = key->QueryText("Wallpaper").value_or("");
    // An absent TileWallpaper or WallpaperStyle is taken as "0".
    before.previousTileWallpaper = key->QueryText("TileWallpaper").value_or("0");
    before.previousWallpaperStyle = key->QueryText("WallpaperStyle").value_or("0");
    before.previousDesktopWallpaper = platform::DesktopWallpaperState();
    // The step is noted before anything changes, in the field order UndoneSetup reads back: target
    // picture, aside Wallpaper, owner TileWallpaper, content WallpaperStyle, more the desktop's
    // state. If the note fails, nothing is changed.
    if (!journal.Note({JournalStep::Kind::Wallpaper, picture, before.previousWallpaper, before.previousTileWallpaper,
                       before.previousWallpaperStyle, before.previousDesktopWallpaper}))
        return "The wallpaper was not set: the setup's journal cannot be written.";
    // Once the record holds a wallpaper, the earlier values stay as they are. Otherwise a
    // reinstall would record the saver's own picture as the desktop's previous one.
    if (record.wallpaper.empty()) {
        record.previousWallpaper = before.previousWallpaper;
        record.previousTileWallpaper = before.previousTileWallpaper;
        record.previousWallpaperStyle = before.previousWallpaperStyle;
        record.previousDesktopWallpaper = before.previousDesktopWallpaper;
    }
    record.wallpaper = picture;
    // Tiled, else enlarged to the screen when the maker asked for it, else centred.
    std::string style = platform::TextToInteger(Setting(settingsFile, "WPTileOption")) == 1     ? "Tile"
                        : platform::TextToInteger(Setting(settingsFile, "WPEnlargeFlag")) == 1 ? "Stretch"
                                                                                                : "Center";
    // Only ApplyFailed is reported; any other result returns empty.
    if (saver::SetWallpaper(picture, style, 0) == platform::WallpaperResult::ApplyFailed)
        return "The desktop did not take the wallpaper " + picture + ".";
    return {};
}

void RestoreWallpaper(const InstallRecord& record) {
    // A record that installed no wallpaper has nothing to restore.
    if (record.wallpaper.empty()) return;
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // When the store names another picture, the user has since chosen their own, and it is left in
    // place.
    if (!key || key->QueryText("Wallpaper") != record.wallpaper) return;
    key->SetText("TileWallpaper", record.previousTileWallpaper);
    // The layout values are written back before the picture, whichever of the two ways below the
    // picture takes.
    key->SetText("WallpaperStyle", record.previousWallpaperStyle);
    // What the desktop itself showed comes back as it was; else the store's picture is handed to it.
    if (record.previousDesktopWallpaper.empty() ||
        platform::RestoreDesktopWallpaper(record.previousDesktopWallpaper) == platform::WallpaperResult::RecordedOnly)
        platform::SetDesktopWallpaper(record.previousWallpaper);
    else
        key->SetText("Wallpaper", record.previousWallpaper);
}

}  // namespace setup
