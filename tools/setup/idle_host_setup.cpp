/*
 * Installs, starts and removes the host program that starts the screen saver once the desktop is
 * idle. PlanIdleHost adds the host and its autostart entry to an install plan. After the files are
 * placed, StartIdleHost records registry defaults, launches the host and names any desktop savers
 * that will also run. RemoveIdleHostAfterLastSaver removes these files once no install record is
 * left.
 */
#include "tools/setup/idle_host_setup.h"

#include "platform/files/registry_store.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/idlehost/host_files.h"
#include "tools/setup/desktop_entry.h"
#include "tools/setup/desktop_savers.h"
#include "tools/setup/install_record.h"
#include "tools/setup/placed_files.h"

#include <cstdlib>
#include <filesystem>

namespace setup {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultTimeOut = "600";

// A value the user set stays as it is.
bool SetWhereUnset(platform::RegistryKey& key, const char* name, const char* value) {
    // Short-circuits on an existing value, so only a missing one is written and only that write
    // can fail.
    return key.QueryText(name) || key.SetText(name, value);
}

bool WriteDesktopDefaults() {
    std::optional<platform::RegistryKey> key = platform::RegistryKey::Open(platform::kDesktopKeyPath);
    // Stops at the first failure: with no key neither value is set, and a failed ScreenSaveActive
    // leaves the time-out unwritten.
    return key && SetWhereUnset(*key, "ScreenSaveActive", "1") && SetWhereUnset(*key, "ScreenSaveTimeOut", kDefaultTimeOut);
}

bool OnDisplay() {
    const char* display = std::getenv("DISPLAY");
    // Without a non-empty DISPLAY there is no screen to start the host on.
    return display && display[0] != '\0';
}

}  // namespace

bool PlanIdleHost(const Cabinets& cabinets, std::vector<PlannedFile>& plan) {
    const auto [cabinet, reader] = cabinets.Holding(idlehost::kHostProgramName);
    if (!reader) return false;
    // The host comes from the first cabinet that holds it; the autostart entry pushed after it is
    // plain text with mode 0644.
    PlannedFile host{idlehost::HostProgramPath(), PlannedFile::Source::Cabinet, cabinet, idlehost::kHostProgramName, {}};
    std::string entry = ApplicationEntry("Screen saver host", {idlehost::HostProgramPath()}, {}, {});
    entry += "Comment=Starts the installed screen saver when the desktop has been idle\nNoDisplay=true\n";
    plan.push_back(std::move(host));
    plan.push_back({idlehost::AutostartEntryPath(), PlannedFile::Source::Text, {}, {}, entry, 0644});
    return true;
}

bool StartIdleHost(bool planned, const std::string& saver, UserDialog& talk) {
    if (!planned) {
        talk.Tell(saver + " will not start by itself when the desktop is idle: no cabinet of the package holds the screen saver host.", true);
        return false;
    }
    bool whole = true;
    // A failed registry write is reported and makes the result false, but the host is still
    // started.
    if (!WriteDesktopDefaults()) {
        talk.Tell("The screen saver's time-out could not be recorded in " + platform::RegistryStorePath() + ".", true);
        whole = false;
    }
    // A second host ends at once: the running one goes on.
    if (OnDisplay()) platform::StartBackgroundProcess({idlehost::HostProgramPath()});
    const std::vector<std::string> others = RunningDesktopSavers();
    if (others.empty()) return whole;
    std::string names = others.front();
    for (std::size_t i = 1; i < others.size(); ++i) names += ", " + others[i];
    // Told as information, not as a failure: the other savers are left alone and do not change the
    // return value.
    talk.Tell(others.size() == 1 ? "This desktop runs its own screen saver or locker: " + names +
                                       ". It stays as set: when the desktop is idle, both it and " + saver + " will start."
                                 : "This desktop runs its own screen savers or lockers: " + names +
                                       ". They stay as set: when the desktop is idle, they and " + saver + " will all start.",
              false);
    return whole;
}

void RemoveIdleHostAfterLastSaver() {
    // Any other saver's install record keeps the host and its entry in place.
    if (!OtherInstallRecords({}).empty()) return;
    std::error_code ignored;
    // Errors are ignored, since a file that is already gone is the aim.
    fs::remove(idlehost::AutostartEntryPath(), ignored);
    platform::RemoveStaleTemporaries(idlehost::AutostartEntryPath());
    RemoveEmptyFolder(idlehost::AutostartFolder());  // only when nothing else starts from there
    fs::remove(idlehost::HostProgramPath(), ignored);
}

}  // namespace setup
