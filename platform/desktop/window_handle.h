#pragma once
// Window handles: the numbers by which the system names a window of its own in a command string.
// A handle is the window's native id, so it is the same number every part of the program sees.
#include <cstdint>

class QWidget;

namespace platform {

// The handle of window, which becomes a native window if it was not one.
std::uint32_t WindowHandle(QWidget* window);

// The window of this program with that handle; nullptr when there is none.
QWidget* WindowOfHandle(std::uint32_t handle);

}  // namespace platform
