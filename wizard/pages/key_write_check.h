#pragma once
// A page's Next that stores keys: the first write that does not hold is told once, naming its
// file, and the page stays.
#include <string>

namespace wizard {

// held as given; when false, first the message "The settings file " & dir & name & ".INI" (as
// spelt on disk) & " could not be written." (writes chained with && stop at the first failure),
// with the file's size when it is too large to be read.
bool KeysHeld(bool held, const std::string& dir, const std::string& name);

}  // namespace wizard
