#pragma once
// A Wayland desktop starts no screen saver of another program and lets none lock the screen: the
// setup installs the saver but no host there, and says so.
#include <optional>
#include <string>

namespace setup {

// On a Wayland session, the one message that ends an installation of saver into folder; nothing
// elsewhere.
std::optional<std::string> WaylandSaverNote(const std::string& saver, const std::string& folder);

}  // namespace setup
