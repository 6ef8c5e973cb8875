/*
 * Turns the program's arguments into one command line and reads from it the mode the engine runs
 * in and, for /3w, an address.
 */
#include "saver/show/command_line.h"

#include "platform/runtime/ascii_case.h"

namespace show {

SaverMode ModeOfCommandLine(std::string_view line) {
    const std::string cmd = platform::AsciiLowerCase(line);
    const std::string_view switchText = std::string_view(cmd).substr(0, 2);
    if (switchText == "/p") return SaverMode::Preview;
    if (switchText == "/a") return SaverMode::ChangePassword;
    if (cmd.starts_with("/3w")) return SaverMode::OpenAddress;
    // Only an empty line or exactly /s shows; /s with anything after it falls to Configure.
    if (cmd.empty() || cmd == "/s") return SaverMode::Show;
    return SaverMode::Configure;
}

std::string AddressOfCommandLine(std::string_view line) {
    // Skips four characters, the switch and one separator: "/3w abc" gives "abc".
    return line.size() > 4 ? std::string(line.substr(4)) : std::string();
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

std::string TrimBlanks(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(line.substr(first, line.find_last_not_of(' ') - first + 1));
}

}  // namespace show
