#pragma once
// What the wizard's folder choosers say when the drive just picked cannot be opened: a beep and
// the toolkit's run-time error number of the failure.
#include <string>

namespace wizard {

void SayDriveCannotBeOpened(const std::string& drive);

}  // namespace wizard
