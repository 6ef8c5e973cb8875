/*
 * Opens an installer's zip archive and decodes its settings entry, which is capped at 1 MiB.
 * ReadInstaller reads the settings first, then verifies the whole archive, and only then decodes
 * the settings. ReadLeadingSettings reads just the first entry, for a first disk that has no
 * directory.
 */
#include "tools/sfx/installer_read.h"

namespace sfx {

namespace {

// The settings of a package are a few short texts.
constexpr std::uint64_t kSettingsLimit = 1 << 20;

}  // namespace

// A missing key and an empty value look the same to callers.
std::string OpenedInstaller::Value(const std::string& key) const {
    const auto found = settings.find(key);
    return found == settings.end() ? std::string() : found->second;
}

std::vector<std::string> OpenedInstaller::PackageFiles() const {
    std::vector<std::string> names;
    // Directories and the settings entry are left out.
    for (const platform::ZipEntry& entry : reader.Entries())
        if (entry.kind == platform::ZipEntry::Kind::File && entry.name != wizard::kInstallerSettingsEntry)
            names.push_back(entry.name);
    return names;
}

std::optional<wizard::InstallerSettings> ReadLeadingSettings(const std::string& path) {
    const std::optional<std::string> text = platform::ReadLeadingEntry(path, wizard::kInstallerSettingsEntry, kSettingsLimit);
    return text ? wizard::DecodeInstallerSettings(*text) : std::nullopt;
}

std::optional<OpenedInstaller> ReadInstaller(const std::string& path, std::string& error) {
    std::optional<platform::ZipReader> reader = platform::ZipReader::Open(path, error);
    if (!reader) return std::nullopt;
    // The settings first, so that an entry no package has is refused before anything is read whole.
    const std::optional<std::string> text = reader->ReadEntry(wizard::kInstallerSettingsEntry, error, kSettingsLimit);
    // Verify checks the whole archive. On either failure, the reader has already set error.
    if (!text || !reader->Verify(error)) return std::nullopt;
    std::optional<wizard::InstallerSettings> settings = wizard::DecodeInstallerSettings(*text);
    if (!settings) {
        error = "its settings cannot be read.";
        return std::nullopt;
    }
    return OpenedInstaller{std::move(*reader), std::move(*settings)};
}

}  // namespace sfx
