#include "tools/setup/idle_host_setup.h"

#include "platform/files/folder_listing.h"
#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/files/windows_folder.h"
#include "platform/files/zip_archive.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/desktop_savers.h"
#include "tools/setup/install_record.h"

#include <cstdlib>
#include <filesystem>

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultTimeOut = "600";

// The host out of whichever cabinet of the package holds it, put in place whole.
bool InstallHostProgram(const std::string& packageFolder, std::string& error) {
    const std::string host = idlehost::HostProgramPath();
    for (const std::string& name : platform::ListNormalFiles(packageFolder).value_or(std::vector<std::string>{})) {
        if (!fs::path(name).extension().string().ends_with("cab")) continue;
        std::optional<platform::ZipReader> cabinet = platform::ZipReader::Open(packageFolder + "/" + name, error);
        const platform::ZipEntry* entry = cabinet ? cabinet->Find(idlehost::kHostProgramName) : nullptr;
        if (!entry || entry->kind != platform::ZipEntry::Kind::File) continue;
        const std::string staging = platform::WindowsFolderPath() + "/.idlehost-setup";
        std::error_code failure;
        fs::remove_all(staging, failure);
        fs::create_directories(staging, failure);
        const bool placed = cabinet->ExtractTo(staging, {idlehost::kHostProgramName}, error) &&
                            (fs::permissions(staging + "/" + idlehost::kHostProgramName, fs::perms(0755), failure), !failure) &&
                            (fs::rename(staging + "/" + idlehost::kHostProgramName, host, failure), !failure);
        if (failure) error = failure.message();
        fs::remove_all(staging, failure);
        return placed;
    }
    error = "no cabinet of the package holds it";
    return false;
}

// A value the user set stays as it is.
bool SetWhereUnset(platform::RegistryKey& key, const char* name, const char* value) {
    return key.QueryText(name) || key.SetText(name, value);
}

bool WriteDesktopDefaults() {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    return key && SetWhereUnset(*key, "ScreenSaveActive", "1") && SetWhereUnset(*key, "ScreenSaveTimeOut", kDefaultTimeOut);
}

bool WriteAutostartEntry() {
    std::error_code failure;
    fs::create_directories(idlehost::AutostartFolder(), failure);
    std::string entry = ApplicationEntry("Screen saver host", {idlehost::HostProgramPath()}, {}, {});
    entry += "Comment=Starts the installed screen saver when the desktop has been idle\nNoDisplay=true\n";
    return !failure && platform::ReplaceFileAtomically(idlehost::AutostartEntryPath(), entry, 0644);
}

bool OnDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && display[0] != '\0';
}

}  // namespace

void SetUpIdleHost(const std::string& packageFolder, const std::string& saver, UserDialog& talk) {
    std::string error;
    if (!InstallHostProgram(packageFolder, error)) {
        talk.Tell(saver + " will not start by itself when the desktop is idle: the screen saver host could not be "
                          "installed into " + platform::WindowsFolderPath() + " (" + error + ").",
                  true);
        return;
    }
    if (!WriteAutostartEntry())
        talk.Tell("The screen saver host will not start at log-in: " + idlehost::AutostartEntryPath() +
                      " could not be written.",
                  true);
    if (!WriteDesktopDefaults())
        talk.Tell("The screen saver's time-out could not be recorded in " + platform::RegistryStorePath() + ".", true);
    // A second host ends at once: the running one goes on.
    if (OnDisplay()) platform::StartBackgroundProcess({idlehost::HostProgramPath()});
    const std::vector<std::string> others = RunningDesktopSavers();
    if (others.empty()) return;
    std::string names = others.front();
    for (std::size_t i = 1; i < others.size(); ++i) names += ", " + others[i];
    talk.Tell(others.size() == 1 ? "This desktop runs its own screen saver or locker: " + names +
                                       ". It stays as set: when the desktop is idle, both it and " + saver + " will start."
                                 : "This desktop runs its own screen savers or lockers: " + names +
                                       ". They stay as set: when the desktop is idle, they and " + saver + " will all start.",
              false);
}

void RemoveIdleHostAfterLastSaver() {
    if (!OtherInstallRecords({}).empty()) return;
    std::error_code ignored;
    fs::remove(idlehost::AutostartEntryPath(), ignored);
    fs::remove(idlehost::AutostartFolder(), ignored);  // only when nothing else starts from there
    fs::remove(idlehost::HostProgramPath(), ignored);
}

}  // namespace setup
