#pragma once
// Where the idle host lives: its program in the Windows folder beside the engines it starts, and
// the desktop entry that starts it at log-in. The setup, the uninstaller and the host agree on them.
#include <string>

namespace idlehost {

inline constexpr const char* kHostProgramName = "idlehost";

// The Windows folder's host program.
std::string HostProgramPath();

// $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset or not absolute).
std::string AutostartFolder();
// The host's entry in that folder.
std::string AutostartEntryPath();

// The entry's name, as its file name inside AutostartFolder().
inline constexpr const char* kAutostartEntryName = "glowmar-idlehost.desktop";

}  // namespace idlehost
