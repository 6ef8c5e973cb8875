#include "platform/desktop/pointer_display.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {

int displayCount = 0;  // the process's count, as the system keeps one per program

}  // namespace

int ShowCursor(bool show) {
    const bool wasHidden = displayCount < 0;
    displayCount += show ? 1 : -1;
    const bool hidden = displayCount < 0;
    if (hidden && !wasHidden) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    if (!hidden && wasHidden) QGuiApplication::restoreOverrideCursor();
    return displayCount;
}

int CursorDisplayCount() { return displayCount; }

}  // namespace platform
