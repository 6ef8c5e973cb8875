/*
 * Builds the closing message of an installation, but only in a Wayland session.
 */
#include "tools/setup/wayland_note.h"

#include "platform/desktop/desktop_session.h"

namespace setup {

std::optional<std::string> WaylandSaverNote(const std::string& saver, const std::string& folder) {
    // Outside Wayland there is no note, and the caller shows its usual ending.
    if (!platform::WaylandSession()) return std::nullopt;
    return saver + " has been installed into " + folder +
           ", but it cannot work as a screen saver here: this desktop (a Wayland session) lets no other program "
           "start a screen saver or lock the screen. No screen saver host was set up; " +
           saver + " shows its pictures when started by hand, and never while it asks for a password. "
           "Lock the screen with the desktop's own lock.";
}

}  // namespace setup
