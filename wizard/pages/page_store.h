#pragma once
// A page's Next that saves the project record: a save that fails is told once, naming the file,
// and the page stays.
#include "wizard/core/wizard_state.h"

namespace wizard {

// SaveProjectRecord(HomeDir & "glowmar.lir"); false, after one message, when it failed.
bool SaveProjectOrSay(const StartupState& startup);

}  // namespace wizard
