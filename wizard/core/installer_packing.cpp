#include "wizard/core/installer_packing.h"

#include "platform/files/free_space.h"
#include "platform/files/file_names.h"
#include "platform/forms/message_box.h"
#include "wizard/core/packaging_steps.h"
#include "wizard/core/zip_packer.h"

#include <filesystem>
#include <system_error>

namespace wizard {

namespace {

// The most an archive adds to the bytes of its files: headers, names and its directory.
constexpr std::int64_t kArchiveBytes = 64 * 1024;
constexpr std::int64_t kEntryBytes = 256;

std::int64_t FileSize(const std::string& path) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(bytes);
}

// Says so when folder's disk cannot take needed bytes; true when it can or cannot be told.
bool Room(const std::string& folder, std::int64_t needed) {
    const std::int64_t free = platform::FreeBytesAt(folder);
    if (free < 0 || needed <= free) return true;
    platform::ShowMessage(NoRoomText(platform::WithoutTrailingSeparator(folder), needed, free));
    return false;
}

void Watch(ZipPacker& packer, const InstallerPacking& packing) {
    packer.SetBeforeEachEntry([&packing] {
        if (packing.pumpEvents) packing.pumpEvents();
        return packing.build.CancelBuild != -1;
    });
}

}  // namespace

bool PackInstaller(const InstallerPacking& packing, const PackageFiles& files) {
    BuildState& build = packing.build;
    std::int64_t needed = files.Bytes() + FileSize(packing.stub) + kArchiveBytes;
    for (const std::string& name : files.Targets()) needed += kEntryBytes + 2 * static_cast<std::int64_t>(name.size());
    // A set is made whole in the temporary folder before it goes onto the disks.
    if (!Room(packing.settings.FloppyKind ? std::filesystem::temp_directory_path().string() : build.DestDir, needed)) {
        build.CancelBuild = -1;
        return false;
    }
    ZipPacker installer;
    Watch(installer, packing);
    if (packing.diskProgress) installer.SetDiskProgress(packing.diskProgress);
    if (!ZipFolder(installer, packing.settings, build.BuildDir, "*.*", packing.settings.FloppyKind ? std::string("a:/") : build.DestDir,
                   packing.base, packing.stub, kSelfExtractor))
        return false;
    if (packing.settings.FloppyKind) build.DiskCount = installer.DisksWritten();
    return true;
}

bool PackZipFile(const InstallerPacking& packing) {
    BuildState& build = packing.build;
    const std::string installer = packing.base + ".exe";
    if (!Room(build.DestDir, FileSize(build.DestDir + installer) + kEntryBytes + kArchiveBytes)) {
        build.CancelBuild = -1;
        return false;
    }
    ZipPacker zip;
    Watch(zip, packing);
    return ZipFolder(zip, packing.settings, build.DestDir, installer, build.DestDir, packing.base, packing.stub, kPlainZip);
}

}  // namespace wizard
