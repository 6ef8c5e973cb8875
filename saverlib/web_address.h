#pragma once
// Which web addresses the system accepts where one is typed: the web update's address, a saver's
// web links and the setup list's addresses go out as they stand, to the download program or the
// shell.
#include "saverlib/settings_state.h"

#include <string>

namespace saver {

// An http or https address (the scheme in any case) with a host, and no blanks, quotes or control
// characters anywhere.
bool IsWebAddress(const std::string& address);

// What an About line may link to: a web address, or a mailto address with something after
// "mailto:" and no blanks, quotes or control characters anywhere.
bool IsLinkAddress(const std::string& address);

// A box that holds no address: nothing but blanks, or only "http://" or "https://" (in any case).
bool IsEmptyWebAddress(const std::string& text);

// OsVer is "win3x" (in any case): there no link opens and no update runs.
bool IsWin3x(const SettingsState& settings);

// The update can run: the system is not "win3x" and IntUpdateLoc is a web address (so neither
// empty nor "http://").
bool WebUpdatePossible(const SettingsState& settings);

}  // namespace saver
