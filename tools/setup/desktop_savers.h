#pragma once
// The screen savers and lockers a desktop may run of its own, found among the user's processes.
#include <string>
#include <vector>

namespace setup {

// The names of those that run now, each once, in the order of the known list.
std::vector<std::string> RunningDesktopSavers();

}  // namespace setup
