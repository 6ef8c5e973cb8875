#pragma once
// The saver's name becomes a section of the setup list and the last folder of the default
// installation folder, so it must be usable as both.
#include <string_view>

namespace wizard {

// Not empty after trimming blanks, and free of \ / : * ? " < > | [ ] = ; and control characters.
bool IsUsableSaverName(std::string_view name);

}  // namespace wizard
