#pragma once
// The files a package is made of, each with its source and its name in the package, gathered and
// checked before the first copy: the support files with their renames and the project's settings
// file and record, the pictures (or the projector program), the sounds and a CD's autorun files.
#include "wizard/core/wizard_state.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace wizard {

struct PackageFile {
    std::string folder;   // of the source, with its trailing separator
    std::string name;     // the source's bare name
    std::string target;   // its name in the package, and in the setup list
    std::int64_t bytes = 0;
    bool listed = false;  // gets a File entry of the setup list
};

struct PackageFiles {
    std::vector<PackageFile> support;  // support files, then the project's GLOWMAR.INI and glowmar.lir
    std::vector<PackageFile> images;
    std::vector<PackageFile> sounds;
    std::vector<PackageFile> autorun;  // the CD kind's "autorun.inf" and "ssicon.ico"

    std::int16_t Count() const;
    std::int64_t Bytes() const;
    // Every target name, once each.
    std::vector<std::string> Targets() const;
};

// Every file of a package may be read by all: a folder or disc of it copied with its modes still
// installs for another account, though the project's files are its owner's alone at home.
inline constexpr mode_t kPackageReadBits = 0444;

// The project's own files in the home folder that every package carries beside the support files.
inline constexpr const char* kProjectSettingsFile = "GLOWMAR.INI";
inline constexpr const char* kProjectRecordFile = "glowmar.lir";

// The package's files for the wizard's current state. Each problem found (a support file name that
// is not a bare name, a source that is missing, two sources that would get one name) is one line of
// problems; the files are only to be copied when there is none.
PackageFiles GatherPackageFiles(const WizardContext& wizard, bool cdKind, std::vector<std::string>& problems);

// The message that names every problem, and that nothing was built.
std::string PackageProblemsText(const std::vector<std::string>& problems);

}  // namespace wizard
