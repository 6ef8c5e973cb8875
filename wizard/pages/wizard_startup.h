#pragma once
// The start-up of the welcome page: the Windows folder, the home folder and packaging keys of the
// wizard settings file, and the project record, each checked before a page can rely on it.
#include "wizard/core/wizard_state.h"

#include <optional>
#include <string>

namespace wizard {

inline constexpr const char* kWizardTitle = "Quintaro Wizard ";
inline constexpr const char* kWizardVersion = "V4.3a";

// WindowsDir, HomeDir, WizardDir (the parent of HomeDir), SupportFileCount and SupportFileSize.
// The fault's message when a key is missing or unusable; then the wizard cannot go on.
std::optional<std::string> ReadStartupKeys(StartupState& startup);

// The record of the home folder; without one, an empty record whose AboutLines(0) is " ". A file
// that does not decode is first kept as path & ".bak"; the message for the user is returned the
// first time.
std::optional<std::string> LoadStartupRecord(StartupState& startup);

// HomeDir & LCase("GLOWMAR") & ".lir"; an existing record of another spelling is the same file.
std::string ProjectRecordPath(const StartupState& startup);

}  // namespace wizard
