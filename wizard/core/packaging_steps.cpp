#include "wizard/core/packaging_steps.h"

#include "platform/files/drives.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_names.h"
#include "platform/files/removable_media.h"
#include "platform/forms/message_box.h"
#include "platform/runtime/number_text.h"
#include "wizard/core/installer_files.h"
#include "wizard/core/setup_list.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace wizard {

namespace {

std::int64_t BytesLeft(const std::vector<PackageFile>& files, std::size_t from) {
    std::int64_t bytes = 0;
    for (std::size_t i = from; i < files.size(); ++i) bytes += files[i].bytes;
    return bytes;
}

void Stop(BuildState& build) { build.CancelBuild = -1; }

// A removable medium is changed for the next; false when the user stops or the file would not
// fit even on a fresh one.
bool ChangeDisk(WizardContext& wizard, const PackageFile& file) {
    BuildState& build = wizard.build;
    ++build.CurDisk;
    const std::string drive = RemovableMediumOf(build.BuildDir).value_or(platform::DriveOfPath(build.BuildDir));
    if (platform::ShowMessage("Please Insert Disk #" + platform::NumberText(build.CurDisk) + " in drive " + drive,
                              platform::MessageButtons::OkCancel) != platform::MessageResult::Ok) {
        Stop(build);
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(build.BuildDir, ignored);
    CopyInstallFile(wizard.startup.HomeDir, build.BuildDir, "diskno.txt", "disk" + std::to_string(build.CurDisk) + ".dat");
    build.BuildFreeBytes = GetDriveFreeBytes(build.BuildDir);
    if (build.BuildFreeBytes < 0 || file.bytes < build.BuildFreeBytes) return true;
    platform::ShowMessage(file.name + " does not fit on one disk.\r" +
                          NoRoomText(build.BuildDir, file.bytes, build.BuildFreeBytes));
    Stop(build);
    return false;
}

bool MakeRoom(WizardContext& wizard, const PackageFile& file, std::int64_t needed, const BuildTarget& target) {
    if (target.removable) return ChangeDisk(wizard, file);
    platform::ShowMessage(NoRoomText(wizard.build.BuildDir, needed, wizard.build.BuildFreeBytes));
    Stop(wizard.build);
    return false;
}

// One file into the build folder, with room made first; needed counts it and the files after it.
bool CopyOne(WizardContext& wizard, const PackageFile& file, std::int64_t needed, const BuildTarget& target) {
    BuildState& build = wizard.build;
    for (;;) {
        if (build.BuildFreeBytes >= 0 && file.bytes >= build.BuildFreeBytes && !MakeRoom(wizard, file, needed, target))
            return false;
        switch (platform::CopyWholeFile(file.folder + file.name, build.BuildDir + file.target)) {
            case platform::CopyOutcome::Copied:
                if (build.BuildFreeBytes >= 0) build.BuildFreeBytes = std::max<std::int64_t>(build.BuildFreeBytes - file.bytes, 0);
                return true;
            case platform::CopyOutcome::DiskFull:
                if (!target.removable) {
                    build.BuildFreeBytes = GetDriveFreeBytes(build.BuildDir);
                    return MakeRoom(wizard, file, needed, target);
                }
                build.BuildFreeBytes = 0;  // full whatever it said: the next round changes the disk
                break;
            case platform::CopyOutcome::Failed:
                platform::ShowMessage("Failed to Copy File From " + file.folder + file.name + " to " + build.BuildDir +
                                      file.target);
                Stop(build);
                return false;
        }
    }
}

bool CopyAll(WizardContext& wizard, const std::vector<PackageFile>& files, const BuildTarget& target) {
    BuildState& build = wizard.build;
    // A step's entries are written once: a build that stops leaves its list with its staging folder.
    const bool listing = std::any_of(files.begin(), files.end(), [](const PackageFile& f) { return f.listed; });
    std::optional<SetupListFiles> list;
    if (listing) list.emplace(build.BuildDir);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (target.PumpEvents) target.PumpEvents();
        if (build.CancelBuild == -1) return false;
        const PackageFile& file = files[i];
        if (!CopyOne(wizard, file, BytesLeft(files, i), target)) return false;
        if (file.listed && !list->Add(file.name, build.SetupFileNumber)) {
            platform::ShowMessage("Error while writing to setup.lst");
            Stop(build);
            return false;
        }
        ++build.CurFile;
        if (target.ShowProgress) target.ShowProgress(build.CurFile);
    }
    if (list && !list->Commit()) {
        Stop(build);
        return false;
    }
    if (target.PumpEvents) target.PumpEvents();
    return build.CancelBuild != -1;
}

}  // namespace

std::optional<std::string> RemovableMediumOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = fs::weakly_canonical(platform::WithoutTrailingSeparator(folder), error);
    if (error) return std::nullopt;
    for (const platform::RemovableMedium& medium : platform::ListRemovableMedia()) {
        const fs::path root = fs::weakly_canonical(platform::WithoutTrailingSeparator(medium.folder), error);
        if (error) continue;
        if (std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end()) return medium.folder;
    }
    return std::nullopt;
}

std::string NoRoomText(const std::string& folder, std::int64_t needed, std::int64_t free) {
    return "There is not enough free space for the screen saver in " + folder + "\rNeeded: " + std::to_string(needed) +
           " bytes\rFree: " + (free < 0 ? std::string("unknown") : std::to_string(free) + " bytes");
}

bool CopySupportFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target) {
    return CopyAll(wizard, files.support, target);
}

bool CopyImageFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target) {
    return CopyAll(wizard, files.images, target);
}

bool CopySoundFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target) {
    return CopyAll(wizard, files.sounds, target);
}

bool CopyAutorunFiles(WizardContext& wizard, const PackageFiles& files, const BuildTarget& target) {
    return CopyAll(wizard, files.autorun, target);
}

}  // namespace wizard
