#include "platform/desktop/pointer_position.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

QPoint PointerPosition() { return QCursor::pos(); }

// On X this warps the server's pointer, so every program sees it move.
void MovePointer(QPoint position) { QCursor::setPos(position); }

QPoint ScreenBottomRight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().bottomRight() : QPoint();
}

}  // namespace platform
