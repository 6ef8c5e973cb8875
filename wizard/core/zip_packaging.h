#pragma once
// Packing a package's files: the self-extracting installer, or the plain zip file that carries it.
#include "saverlib/records_state.h"
#include "wizard/core/packer.h"

#include <cstdint>
#include <string>

namespace wizard {

inline constexpr std::int16_t kSelfExtractor = -1;
inline constexpr std::int16_t kPlainZip = 0;

// What the packing reads beside its arguments.
struct ZipFolderSettings {
    const saver::ProjectRecord& Project;
    std::int16_t ImagesOnly = 0;   // -1: the installer only copies pictures into a folder the user picks
    std::string WizardDir;         // with a trailing separator: the icon "ssicon.ico" is taken from here
    bool FloppyKind = false;       // the package spans removable media
    std::string ExtractFolderText; // the images-only installer's default folder
};

// Packs srcDir & pattern into destDir & base & ".exe" (self-extractor, from stubPath) or ".zip".
// A failure shows "Failed to create a ZIP file; " and the packer's text, and gives false.
bool ZipFolder(Packer& packer, const ZipFolderSettings& settings, const std::string& srcDir, const std::string& pattern,
               const std::string& destDir, const std::string& base, const std::string& stubPath, std::int16_t mode);

// The packer's disk request: asks for the disk (0: the last of the set); true on OK.
bool OnInsertDisk(std::int32_t disk);

}  // namespace wizard
