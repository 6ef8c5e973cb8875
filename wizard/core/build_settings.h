#pragma once
// The saver settings a build starts from, all taken from the wizard's state of this moment, so a
// key that a page of an earlier road wrote and this road skipped cannot reach the package. The
// keys of the pages a projector road skips are the wizard's stored ones, or the defaults.
#include "wizard/core/wizard_state.h"

#include <functional>
#include <string>

namespace wizard {

// The sound and text sections and the sound count, every main key of the project's settings file
// HomeDir & "GLOWMAR.INI", and LockImgsOnInst 0 there and in the wizard settings file. The name
// of the first file that could not be written, or empty.
std::string WriteBuildSettings(WizardContext& wizard, const std::function<void()>& pumpEvents);

}  // namespace wizard
