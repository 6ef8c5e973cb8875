/*
 * Each path is built afresh on every call by joining a platform folder, a slash and a fixed name;
 * these functions keep no copy.
 */
#include "tools/idlehost/host_files.h"

#include "platform/files/home_folder.h"
#include "platform/files/windows_folder.h"

#include <string_view>

namespace idlehost {

std::string HostProgramPath() { return platform::WindowsFolderPath() + "/" + kHostProgramName; }

std::string AutostartFolder() {
    return platform::XdgBaseFolder("XDG_CONFIG_HOME", ".config") + "/autostart";
}

std::string AutostartEntryPath() { return AutostartFolder() + "/" + kAutostartEntryName; }

}  // namespace idlehost
