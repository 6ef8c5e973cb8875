#pragma once
// Reading a self-extracting installer's archive: the whole archive checked before anything of it
// is used, and the installer's settings decoded.
#include "platform/files/zip_archive.h"
#include "wizard/core/installer_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace sfx {

struct OpenedInstaller {
    platform::ZipReader reader;
    wizard::InstallerSettings settings;

    // A setting's value; empty when it is missing.
    std::string Value(const std::string& key) const;
    // Every file the package holds, without the installer's own settings.
    std::vector<std::string> PackageFiles() const;
};

// The settings at the start of the archive, read without its directory (the first disk of a set
// holds no directory); nothing when they are not there.
std::optional<wizard::InstallerSettings> ReadLeadingSettings(const std::string& path);

// Nothing, with the reason in error, when the archive is not whole or its settings cannot be read.
std::optional<OpenedInstaller> ReadInstaller(const std::string& path, std::string& error);

}  // namespace sfx
