#pragma once
// The desktop's screen-saver host, set up with a saver and taken away with the last one.
#include "tools/setup/install_plan.h"
#include "tools/setup/user_dialog.h"

#include <string>

namespace setup {

// The host program, into the Windows folder from the package's cabinets, and its autostart entry,
// which starts it at log-in: files of the installation like any other, shared by every saver
// that lists them. False when no cabinet holds the host.
bool PlanIdleHost(const Cabinets& cabinets, std::vector<PlannedFile>& plan);

// After saver is installed: the registry store gets ScreenSaveActive 1 and a ScreenSaveTimeOut of
// 600 s where it holds none, and the host starts on this display unless it runs already. Says
// what keeps the saver from starting by itself (planned: the host was installed), and which
// screen saver or locker of the desktop starts as well. False when the saver will not start by itself.
bool StartIdleHost(bool planned, const std::string& saver, UserDialog& talk);

// After a saver was removed: when no saver's install list is left, the autostart entry goes, which
// ends the running host, and so does the host program (placed by setups whose lists did not name them).
void RemoveIdleHostAfterLastSaver();

}  // namespace setup
