/*
 * Keeps the desktop key's values as a text file of one header line and name=value lines, parsed
 * strictly and always written back whole. Open reads the file, seeds it with fresh desktop values
 * when it is missing, and keeps a copy. SetText rereads the file, changes or appends one value,
 * and replaces the file atomically with owner-only permissions before updating that copy.
 */
#include "platform/files/registry_store.h"

#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"

#include <QString>
#include <algorithm>

namespace platform {

namespace {

using Values = RegistryValues;

// The store may hold the screen-saver password switch: only its owner reads it.
constexpr mode_t kStorePermissions = 0600;

std::string StoreHeader() { return std::string("[") + kDesktopKeyPath + "]"; }

bool SameName(std::string_view a, std::string_view b) {
    // Both sides are decoded as UTF-8, so case is ignored for non-ASCII letters too;
    // "screensavetimeout" matches "ScreenSaveTimeOut".
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

template <class Entries>
auto FindValue(Entries& values, std::string_view name) {
    // Entries is deduced as const or not, so SetText can assign through the returned iterator
    // while QueryText stays const.
    return std::find_if(values.begin(), values.end(), [&](const auto& entry) { return SameName(entry.first, name); });
}

// What a newly set up desktop holds.
Values FreshDesktopValues() {
    return {{"ScreenSaveActive", "1"}, {"ScreenSaveTimeOut", "900"}, {"ScreenSaveUsePassword", "0"},
            {"TileWallpaper", "0"},    {"Wallpaper", ""},            {"WallpaperStyle", "0"}};
}

std::optional<Values> ValuesOf(const WholeFile& file) {
    switch (file.state) {
    // A missing file reads as a fresh desktop; an unreadable one gives nothing, so it is neither
    // used nor overwritten.
    case WholeFile::State::Missing: return FreshDesktopValues();
    case WholeFile::State::Read: return ParseRegistryStore(file.bytes);
    case WholeFile::State::Unreadable: break;
    }
    return std::nullopt;
}

bool WriteStore(const Values& values) {
    return ReplaceFileAtomically(RegistryStorePath(), RegistryStoreBytes(values), kStorePermissions);
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

// Anything but a store is neither read nor overwritten, so a damaged file never turns into fresh
// defaults unnoticed.
std::optional<RegistryValues> ParseRegistryStore(std::string_view bytes) {
    Values values;
    bool headerSeen = false;
    while (!bytes.empty()) {
        // The last line may lack an LF. For "a=1", find gives npos, end is 3, and remove_prefix
        // takes 3 bytes rather than 4.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);  // a store edited by hand may end lines in CR LF
        if (line.find('\r') != std::string_view::npos) return std::nullopt;  // no value can hold one
        if (!headerSeen) {
            // The header must be the very first line, byte for byte; even a blank line before it
            // makes the file not a store.
            if (line != StoreHeader()) return std::nullopt;
            headerSeen = true;
            continue;
        }
        if (line.empty()) continue;
        const std::size_t equals = line.find('=');
        // Only the first "=" splits, so a value may be empty or hold "=" itself.
        if (equals == 0 || equals == std::string_view::npos) return std::nullopt;
        const std::string_view name = line.substr(0, equals);
        // A second spelling of a name already seen, such as "wallpaper" after "Wallpaper", makes
        // the file not a store.
        if (FindValue(values, name) != values.end()) return std::nullopt;
        values.emplace_back(name, line.substr(equals + 1));
    }
    if (!headerSeen) return std::nullopt;
    return values;
}

std::string RegistryStoreBytes(const RegistryValues& values) {
    std::string bytes = StoreHeader() + "\n";
    for (const auto& [name, text] : values) bytes += name + "=" + text + "\n";
    return bytes;
}

std::string RegistryStorePath() { return GetWindowsDirectory() + "/" + kRegistryStoreFileName; }

std::optional<RegistryKey> RegistryKey::Open(std::string_view subkey) {
    if (!SameName(subkey, kDesktopKeyPath)) return std::nullopt;
    const WholeFile file = ReadWholeFile(RegistryStorePath());
    std::optional<Values> values = ValuesOf(file);
    if (!values) return std::nullopt;
    // The first use leaves the seeded store on disk; a folder that cannot be written still reads.
    if (file.state == WholeFile::State::Missing) WriteStore(*values);
    return RegistryKey(std::move(*values));
}

std::optional<std::string> RegistryKey::QueryText(std::string_view name) const {
    const auto found = FindValue(values_, name);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool RegistryKey::SetText(std::string_view name, std::string_view text) {
    if (name.empty() || name.find('=') != std::string_view::npos || HasLineBreakOrNul(name) || HasLineBreakOrNul(text))
        return false;
    // A store removed since Open is seeded again here, so the fresh defaults are written along
    // with this value.
    std::optional<Values> values = ValuesOf(ReadWholeFile(RegistryStorePath()));
    if (!values) return false;
    if (const auto found = FindValue(*values, name); found != values->end())
        found->second = text;
    else
        values->emplace_back(name, text);
    if (!WriteStore(*values)) return false;
    // values_ changes only after the write succeeds, so a failed SetText leaves this key as it
    // was.
    values_ = std::move(*values);
    return true;
}

}  // namespace platform
