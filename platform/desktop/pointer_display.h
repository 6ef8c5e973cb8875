#pragma once
// The pointer's display count: the pointer shows while the count is 0 or more. Each call moves
// the count by one and returns the new count; over the program's windows a negative count hides
// the pointer.
namespace platform {

int ShowCursor(bool show);

// The count as it stands.
int CursorDisplayCount();

}  // namespace platform
