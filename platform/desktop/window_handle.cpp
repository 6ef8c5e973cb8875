/*
 * Converts both ways between a Qt widget and its native window id, cut to 32 bits.
 */
#include "platform/desktop/window_handle.h"

#include <QWidget>

namespace platform {

std::uint32_t WindowHandle(QWidget* window) { return static_cast<std::uint32_t>(window->winId()); }

QWidget* WindowOfHandle(std::uint32_t handle) { return handle == 0 ? nullptr : QWidget::find(static_cast<WId>(handle)); }

}  // namespace platform
