#pragma once
// Whether the installed engine starts on this machine, and if not, which shared libraries it
// misses and which Debian packages provide them.
#include <map>
#include <string>
#include <vector>

namespace setup {

struct EngineCheck {
    bool starts = false;
    std::vector<std::string> missingLibraries;
    std::string output;  // what a failed start wrote
    int status = -1;
};

// Starts the engine with "/p" and no screen (QT_QPA_PLATFORM=offscreen); when it fails, asks the
// dynamic linker which of its libraries cannot be found.
EngineCheck CheckEngineStarts(const std::string& engine);

// The build's table of the engine's libraries: one "library package" pair a line.
std::map<std::string, std::string> ParseLibraryPackages(const std::string& text);

// Empty when the engine starts; else the text that says the installation is incomplete.
std::string EngineCheckReport(const std::string& engine, const EngineCheck& check,
                              const std::map<std::string, std::string>& packages);

}  // namespace setup
