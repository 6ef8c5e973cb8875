#pragma once
// Where the pointer is on the screen, in pixels, and moving it there.
#include <QPoint>

namespace platform {

QPoint PointerPosition();
void MovePointer(QPoint position);

// The last pixel of the primary screen, where a parked pointer waits.
QPoint ScreenBottomRight();

}  // namespace platform
