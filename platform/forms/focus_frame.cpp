#include "platform/forms/focus_frame.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace platform {

void DrawFocusFrame(const QWidget& control, QPainter& painter, QRect frame) {
    if (!control.hasFocus()) return;
    QStyleOptionFocusRect option;
    option.initFrom(&control);
    // Shown whatever moved the focus: a control the mouse reached is used from the keyboard next.
    option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    option.rect = frame.isNull() ? control.rect() : frame;
    option.backgroundColor = control.palette().color(control.backgroundRole());
    control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &control);
}

}  // namespace platform
