#pragma once
// The program's own connection to the X server, the toolkit's.
struct _XDisplay;

namespace platform {

// Nothing when the program's windows are not on X. Its error handler is the toolkit's, which
// ignores errors, so a window that goes while it is looked at is no failure.
_XDisplay* ProgramDisplay();

}  // namespace platform
