#pragma once
// The settings a self-extracting installer carries in its archive: its texts, where it extracts
// to and what it runs then. One "key=value" line each; CR, LF and backslashes in a value are
// written as \r, \n and \\.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wizard {

// The archive entry that holds them; the installer never extracts it.
inline constexpr const char* kInstallerSettingsEntry = ".installer";

using InstallerSettings = std::map<std::string, std::string>;

std::string EncodeInstallerSettings(const InstallerSettings& settings);
// Nothing when a line is not "key=value" or an escape is unknown.
std::optional<InstallerSettings> DecodeInstallerSettings(std::string_view text);

// The request for a disk of a spanned installer, from the packer and from the installer: the
// disk's number, 0 for the last of the set.
std::string DiskRequestText(std::int32_t disk);

}  // namespace wizard
