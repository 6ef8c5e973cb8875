#include "wizard/core/packaging_steps.h"

#include "platform/files/file_copy.h"
#include "platform/files/free_space.h"
#include "platform/forms/message_box.h"
#include "wizard/core/copy_ahead.h"
#include "wizard/core/installer_files.h"
#include "wizard/core/setup_list.h"

#include <QLocale>
#include <algorithm>
#include <functional>
#include <optional>

namespace wizard {

namespace {

std::int64_t TotalBytes(const std::vector<PackageFile>& files) {
    std::int64_t bytes = 0;
    for (const PackageFile& file : files) bytes += file.bytes;
    return bytes;
}

// Below this a step's files are copied one after another.
constexpr std::size_t kCopiedAheadFrom = 32;

void Stop(BuildState& build) { build.CancelBuild = -1; }

// The build folder's disk cannot take what is left: removable media are not changed here, as the
// staged files are packed or moved from this one folder.
bool NoRoom(WizardContext& wizard, std::int64_t needed) {
    platform::ShowMessage(NoRoomText(wizard.build.BuildDir, needed, wizard.build.BuildFreeBytes));
    Stop(wizard.build);
    return false;
}

// One file into the build folder, by copy; needed counts it and the files after it.
bool CopyOne(WizardContext& wizard, const PackageFile& file, std::int64_t needed,
             const std::function<platform::CopyOutcome()>& copy) {
    BuildState& build = wizard.build;
    if (build.BuildFreeBytes >= 0 && file.bytes >= build.BuildFreeBytes) return NoRoom(wizard, needed);
    switch (copy()) {
        case platform::CopyOutcome::Copied:
            if (build.BuildFreeBytes >= 0) build.BuildFreeBytes = std::max<std::int64_t>(build.BuildFreeBytes - file.bytes, 0);
            return true;
        case platform::CopyOutcome::DiskFull:
            build.BuildFreeBytes = GetDriveFreeBytes(build.BuildDir);
            return NoRoom(wizard, needed);
        case platform::CopyOutcome::Failed:
            break;
    }
    platform::ShowMessage("Failed to Copy File From " + file.folder + file.name + " to " + build.BuildDir + file.target);
    Stop(build);
    return false;
}

bool CopyAll(WizardContext& wizard, const std::vector<PackageFile>& files, const BuildTarget& target) {
    BuildState& build = wizard.build;
    // A step's entries are written once: a build that stops leaves its list with its staging folder.
    const bool listing = std::any_of(files.begin(), files.end(), [](const PackageFile& f) { return f.listed; });
    std::optional<SetupListFiles> list;
    if (listing) list.emplace(build.BuildDir);
    // What is left to copy, from the file at hand on: counted down, not summed again for each.
    std::int64_t bytesLeft = TotalBytes(files);
    // Many files that are sure of their room, on a disk that does not stand for a small medium,
    // are copied ahead on threads; their outcomes are taken here in order all the same.
    const bool copiedAhead = files.size() >= kCopiedAheadFrom && !platform::QuotaOf(build.BuildDir) &&
                             (build.BuildFreeBytes < 0 || bytesLeft < build.BuildFreeBytes);
    std::optional<CopyAhead> ahead;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PackageFile& file = files[i];
        if (target.PumpEvents) target.PumpEvents();
        if (build.CancelBuild == -1) return false;
        if (copiedAhead && !ahead) ahead.emplace(files, build.BuildDir);
        const auto copy = [&] {
            return ahead ? ahead->Outcome(i) : platform::CopyWholeFile(file.folder + file.name, build.BuildDir + file.target, kPackageReadBits);
        };
        if (!CopyOne(wizard, file, bytesLeft, copy)) return false;
        bytesLeft -= file.bytes;
        if (file.listed && !list->Add(file.target, build.SetupFileNumber)) {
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

// A size a person reads at a glance, with its exact bytes: "29.4 MB (30778253 bytes)".
std::string SizeText(std::int64_t bytes) {
    const std::string exact = std::to_string(bytes) + " bytes";
    if (bytes < 1024) return exact;
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat).toStdString() + " (" + exact + ")";
}

std::string NoRoomText(const std::string& folder, std::int64_t needed, std::int64_t free) {
    return "There is not enough free space for the screen saver in " + folder + "\rNeeded: " + SizeText(needed) +
           "\rFree: " + (free < 0 ? std::string("unknown") : SizeText(free));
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
