#pragma once
// The engine's switches: what the command line asks of it.
#include <string>
#include <string_view>

namespace show {

enum class SaverMode { Preview, ChangePassword, OpenAddress, Show, Configure };

// Decides the mode from the command line as given; the first matching test wins.
SaverMode ModeOfCommandLine(std::string_view line);

// The address after "/3w", in the case it was given.
std::string AddressOfCommandLine(std::string_view line);

// The program's arguments joined into one line with blanks, as the system receives it.
std::string JoinCommandLine(int argc, char** argv);

// The line without leading and trailing blanks.
std::string TrimBlanks(std::string_view line);

}  // namespace show
