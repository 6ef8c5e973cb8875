#include "tools/idlehost/host_files.h"

#include "platform/files/windows_folder.h"

#include <cstdlib>
#include <string_view>

namespace idlehost {

std::string HostProgramPath() { return platform::WindowsFolderPath() + "/" + kHostProgramName; }

std::string AutostartFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/autostart";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/autostart";
}

std::string AutostartEntryPath() { return AutostartFolder() + "/" + kAutostartEntryName; }

}  // namespace idlehost
