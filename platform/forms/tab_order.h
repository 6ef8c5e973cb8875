#pragma once
// Focus order by position, as desktop users expect, whatever order the controls were made in:
// a window's controls row by row (top to bottom, then left to right), a frame's column by column;
// a frame's controls come where the frame stands. The option buttons of one container are one
// stop: the focused one, else the selected one, else the first.
#include <vector>

class QWidget;

namespace platform {

// The controls of a window that Tab visits, in order.
std::vector<QWidget*> TabStops(const QWidget* window);

// The direct child controls of a container, in the container's order of position.
std::vector<QWidget*> ChildrenByPosition(const QWidget* container);

// Moves the focus to the next or previous stop, round the ends; false when there is none.
bool MoveFocusByTab(const QWidget* window, bool next);

}  // namespace platform
