#include "tools/sfx/installer_run.h"

#include "platform/files/zip_archive.h"
#include "platform/runtime/process.h"
#include "wizard/core/installer_settings.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace sfx {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDamagedText = "This installer is damaged and cannot be used: ";

// The texts come with CR for a line break.
std::string ShownText(std::string text) {
    for (char& c : text)
        if (c == '\r') c = '\n';
    return text;
}

std::string Value(const wizard::InstallerSettings& settings, const std::string& key) {
    const auto found = settings.find(key);
    return found == settings.end() ? std::string() : found->second;
}

void ReplaceAll(std::string& text, const std::string& find, const std::string& replacement) {
    for (std::size_t pos = text.find(find); pos != std::string::npos; pos = text.find(find, pos + replacement.size()))
        text.replace(pos, find.size(), replacement);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// Every file the package holds, without the installer's own settings.
std::vector<std::string> PackageFiles(const platform::ZipReader& reader) {
    std::vector<std::string> names;
    for (const platform::ZipEntry& entry : reader.Entries())
        if (entry.kind == platform::ZipEntry::Kind::File && entry.name != wizard::kInstallerSettingsEntry)
            names.push_back(entry.name);
    return names;
}

// A fresh folder only this user can enter, under the cache folder: /tmp may forbid running programs.
std::string MakePrivateFolder() {
    const fs::path base = CacheFolder();
    std::error_code error;
    fs::create_directories(base, error);
    std::string pattern = (base / "installer-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

int RunPackageSetup(platform::ZipReader& reader, const wizard::InstallerSettings& settings, setup::UserDialog& dialog) {
    const std::string folder = MakePrivateFolder();
    if (folder.empty()) {
        dialog.Tell("No private folder can be made under " + CacheFolder() + ".", true);
        return kNotExtracted;
    }
    std::string error;
    int status = kNotExtracted;
    std::string program = Value(settings, "ProgramToRun");
    ReplaceAll(program, "%d", folder);
    const fs::path programPath = fs::path(program).lexically_normal();
    if (!reader.ExtractTo(folder, PackageFiles(reader), error)) {
        dialog.Tell("The files could not be extracted: " + error, true);
    } else if (programPath.parent_path() != fs::path(folder) || !fs::is_regular_file(programPath)) {
        dialog.Tell(std::string(kDamagedText) + "it names no program of its own to run.", true);
        status = kDamaged;
    } else if (std::optional<platform::ChildProcess> child = platform::StartProcess({programPath.string()}, folder)) {
        status = child->Wait();
    } else {
        dialog.Tell("The setup could not be started.", true);
    }
    std::error_code removeError;
    fs::remove_all(folder, removeError);
    return status;
}

}  // namespace

std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') return cache;
    return (fs::path(HomeFolder()) / ".cache").string();
}

int RunInstaller(const std::string& installerPath, setup::UserDialog& dialog) {
    std::string error;
    std::optional<platform::ZipReader> reader = platform::ZipReader::Open(installerPath, error);
    if (reader && error.empty()) error = reader->Problem();
    if (reader && error.empty()) reader->Verify(error);
    std::optional<std::string> settingsText;
    if (reader && error.empty()) settingsText = reader->ReadEntry(wizard::kInstallerSettingsEntry, error);
    std::optional<wizard::InstallerSettings> settings;
    if (settingsText) settings = wizard::DecodeInstallerSettings(*settingsText);
    if (!reader || !settings) {
        dialog.Tell(kDamagedText + (error.empty() ? std::string("its settings cannot be read.") : error), true);
        return kDamaged;
    }
    if (!dialog.Confirm(ShownText(Value(*settings, "Text3")))) return kCancelled;
    return RunPackageSetup(*reader, *settings, dialog);
}

}  // namespace sfx
