#pragma once
// What kind of desktop session the program runs in.
namespace platform {

// A Wayland session (XDG_SESSION_TYPE is "wayland", or WAYLAND_DISPLAY is set): there the
// compositor alone starts screen savers and locks the screen. No other program's window can hold
// the keyboard or stay above the others, through Xwayland or not, and the X server's idle time
// and screen-saver state say nothing of the desktop.
bool WaylandSession();

}  // namespace platform
