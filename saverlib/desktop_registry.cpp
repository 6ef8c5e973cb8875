/*
 * Reads the desktop's password switch and wallpaper tiling from the current user's registry store,
 * and writes text values to it. Each read opens the key afresh. A failed read leaves the variable
 * as it was and reports through SayStoreNotRead, which uses the two flags of DesktopState: the
 * failure is said once on standard error and, while StoreFailureInBox holds, in a box each time.
 */
#include "saverlib/desktop_registry.h"

#include "platform/files/registry_store.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/error_line.h"
#include "platform/runtime/number_text.h"

#include <optional>
#include <string>

namespace saver {

namespace {

// The value is read into a buffer of this many bytes, its terminating NUL included.
constexpr std::size_t kLayoutBufferSize = 255;

// The store is left as it is while it cannot be read, so it never turns into fresh values.
void SayStoreNotRead(DesktopState& desktop, const std::string& boxText) {
    // Set only here, so standard error gets one line per DesktopState however many reads fail.
    if (!desktop.StoreFailureReported) {
        desktop.StoreFailureReported = true;
        platform::ReportErrorLine("cannot read the desktop settings in " + platform::RegistryStorePath() +
                                  "; the file is left as it is");
    }
    if (desktop.StoreFailureInBox) platform::ShowMessage(boxText);
}

}  // namespace

DesktopValueRead ReadScreenSavePassword(DesktopState& desktop) {
    const std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    if (!key) {
        SayStoreNotRead(desktop, std::string("Failed to Open Registry Key ") + platform::kDesktopKeyPath + "ScreenSaveUsePassword");
        return DesktopValueRead::KeyNotOpened;
    }
    const std::optional<std::string> text = key->QueryText("ScreenSaveUsePassword");
    // A missing value is not a failure: the switch reads as 0.
    if (!text) {
        desktop.ScreenSaveUsePassword = 0;
        return DesktopValueRead::Read;
    }
    const std::optional<std::int32_t> value = platform::TextToLong(*text);
    if (!value) {
        SayStoreNotRead(desktop, "Failed to read ScreenSaveUsePassword");
        return DesktopValueRead::ValueNotRead;
    }
    desktop.ScreenSaveUsePassword = *value;
    return DesktopValueRead::Read;
}

DesktopValueRead ReadTileWallpaper(DesktopState& desktop) {
    const std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    if (!key) {
        SayStoreNotRead(desktop, std::string("Faile to Open Registry: HKEY_CURRENT_USER\\") + platform::kDesktopKeyPath);
        return DesktopValueRead::KeyNotOpened;
    }
    const std::optional<std::string> text = key->QueryText("TileWallpaper");
    // The +1 counts the NUL: a text of 254 bytes fits, one of 255 is refused.
    if (text && text->size() + 1 > kLayoutBufferSize) {
        SayStoreNotRead(desktop, "Failed to read Layout");
        return DesktopValueRead::ValueNotRead;
    }
    desktop.TileWallpaperValue = text ? platform::TextToInteger(*text).value_or(0) : 0;
    return DesktopValueRead::Read;
}

void WriteRegString(std::string_view subkey, std::string_view name, std::string_view text) {
    // A key that cannot be opened skips the write silently.
    if (std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(subkey)) key->SetText(name, text);
}

}  // namespace saver
