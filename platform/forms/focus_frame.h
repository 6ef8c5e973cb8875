#pragma once
// The frame that marks the control with the keyboard focus, for controls whose own drawing shows
// none: the style's focus rectangle, as the option buttons and check boxes draw it.
#include <QRect>

class QPainter;
class QWidget;

namespace platform {

// Draws the frame along the control's edge, or along frame when one is given, when it has the focus.
void DrawFocusFrame(const QWidget& control, QPainter& painter, QRect frame = {});

}  // namespace platform
