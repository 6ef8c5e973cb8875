#pragma once
// The mark of the wizard's disk sets: each volume's trailer starts with it, and the installer joins
// only volumes that carry it.
#include <string_view>

namespace wizard {

inline constexpr std::string_view kInstallerVolumeMagic = "GLVOLUM1";

}  // namespace wizard
