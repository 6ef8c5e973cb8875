#pragma once
// Packing a build's staged files: the self-extracting installer, written into the destination
// folder or spread over a floppy set, and for the ZIP kind the zip file that carries it. A disk
// that cannot take what is to be written is told once, with the bytes needed and free.
#include "wizard/core/package_files.h"
#include "wizard/core/wizard_state.h"
#include "wizard/core/zip_packaging.h"

#include <cstdint>
#include <functional>
#include <string>

namespace wizard {

struct InstallerPacking {
    const ZipFolderSettings& settings;
    BuildState& build;  // packs BuildDir (the staging folder) into DestDir; CancelBuild stops it
    std::string stub;   // the stub program's path
    std::string base;   // the package's name without its extension
    std::function<void()> pumpEvents;
    std::function<void(std::int32_t disk, std::int32_t disks)> diskProgress;  // while a set is written
};

// The installer of files; a floppy set's DiskCount becomes the disks it took. False once told why.
bool PackInstaller(const InstallerPacking& packing, const PackageFiles& files);

// The zip file DestDir & base & ".zip" that holds the installer. False once told why.
bool PackZipFile(const InstallerPacking& packing);

}  // namespace wizard
