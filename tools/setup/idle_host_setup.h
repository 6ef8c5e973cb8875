#pragma once
// The desktop's screen-saver host, set up with a saver and taken away with the last one.
#include "tools/setup/user_dialog.h"

#include <string>

namespace setup {

// After saver is installed: the host program goes into the Windows folder from the package's
// cabinets, its autostart entry starts it at log-in, the registry store gets ScreenSaveActive 1 and
// a ScreenSaveTimeOut of 600 s where it holds none, and the host starts on this display unless it
// runs already. Says what keeps the saver from starting by itself, and which screen saver or
// locker of the desktop starts as well.
void SetUpIdleHost(const std::string& packageFolder, const std::string& saver, UserDialog& talk);

// After a saver was removed: when no saver's install list is left, the autostart entry goes, which
// ends the running host, and so does the host program.
void RemoveIdleHostAfterLastSaver();

}  // namespace setup
