#pragma once
// How a page's Next or OK stores its choices: a write that fails is told once, naming the file,
// and the page stays.
#include "wizard/core/wizard_state.h"

#include <string>

namespace wizard {

// SaveProjectRecord(HomeDir & "GLOWMAR" & ".lir"); false, after one message, when it failed.
bool SaveProjectOrSay(const StartupState& startup);

// held, after one message naming file when it is false.
bool StoredOrSay(bool held, const std::string& file);

}  // namespace wizard
