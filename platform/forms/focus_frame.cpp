#include "platform/forms/focus_frame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace platform {

void DrawFocusFrame(const QWidget& control, QPainter& painter) {
    if (!control.hasFocus()) return;
    QStyleOptionFocusRect frame;
    frame.initFrom(&control);
    // Shown whatever moved the focus: a control the mouse reached is used from the keyboard next.
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    frame.rect = control.rect();
    frame.backgroundColor = control.palette().color(control.backgroundRole());
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, &control);
}

}  // namespace platform
