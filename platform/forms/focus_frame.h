#pragma once
// The frame that marks the control with the keyboard focus, for controls whose own drawing shows
// none: the style's focus rectangle, as the option buttons and check boxes draw it.
class QPainter;
class QWidget;

namespace platform {

// Draws the frame along the control's edge when it has the focus.
void DrawFocusFrame(const QWidget& control, QPainter& painter);

}  // namespace platform
