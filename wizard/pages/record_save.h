#pragma once
// The pages' save of the project record: a failure is told, naming the file, and the page stays.
#include "wizard/core/wizard_state.h"

namespace wizard {

// SaveProjectRecord(HomeDir & "GLOWMAR" & ".lir"); false, after one message, when it failed.
bool SaveProjectOrSay(const StartupState& startup);

}  // namespace wizard
