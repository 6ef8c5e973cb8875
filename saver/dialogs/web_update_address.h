#pragma once
// Which addresses the web update accepts, for the settings window and the run alike.
#include "saverlib/settings_state.h"

#include <string>

namespace dialogs {

// An http or https address with something after the scheme and no blanks, quotes or control
// characters: the download program gets it as it stands.
bool IsUpdateAddress(const std::string& address);

// The update can run: the system is not "win3x" and IntUpdateLoc is an update address (so neither
// empty nor "http://").
bool WebUpdatePossible(const saver::SettingsState& settings);

}  // namespace dialogs
