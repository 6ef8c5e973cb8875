/*
 * Decides whether the installed engine starts and, if it does not, finds out why and writes a
 * report. CheckEngineStarts runs the engine once, and runs ldd on it only after a failed start.
 * ParseLibraryPackages turns a library-to-package table into the map that EngineCheckReport uses
 * to name the packages to install.
 */
#include "tools/setup/engine_check.h"

#include "platform/runtime/process.h"

#include <set>
#include <sstream>

namespace setup {

namespace {

// The time limit for each run; an engine run that reaches it counts as not starting.
constexpr std::chrono::seconds kStartLimit(60);
constexpr std::size_t kShownOutput = 2000;

// Takes names from ldd lines such as "\tlibfoo.so.1 => not found": leading blanks and tabs are
// cut, giving "libfoo.so.1"; every other line is skipped.
std::vector<std::string> NotFoundLibraries(const std::string& lddOutput) {
    std::vector<std::string> libraries;
    std::istringstream lines(lddOutput);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t arrow = line.find(" => not found");
        if (arrow == std::string::npos) continue;
        const std::size_t start = line.find_first_not_of(" \t");
        libraries.push_back(line.substr(start, arrow - start));
    }
    return libraries;
}

}  // namespace

EngineCheck CheckEngineStarts(const std::string& engine) {
    EngineCheck check;
    const platform::ProcessResult run = platform::RunProcess({engine, "/p"}, {"QT_QPA_PLATFORM=offscreen"}, kStartLimit);
    check.status = run.status;
    // Starting needs all three: a launch, no time-out and exit status 0.
    check.starts = run.started && !run.timedOut && run.status == 0;
    if (check.starts) return check;
    // Keeps at most the first 2000 characters of what the failed run wrote.
    check.output = run.output.substr(0, kShownOutput);
    const platform::ProcessResult ldd = platform::RunProcess({"ldd", engine}, {}, kStartLimit);
    check.missingLibraries = NotFoundLibraries(ldd.output);
    return check;
}

std::map<std::string, std::string> ParseLibraryPackages(const std::string& text) {
    std::map<std::string, std::string> packages;
    std::istringstream lines(text);
    // Reads pairs separated by whitespace; emplace ignores a later pair for the same library, and
    // an unpaired last word is dropped.
    for (std::string library, package; lines >> library >> package;) packages.emplace(library, package);
    return packages;
}

std::string EngineCheckReport(const std::string& engine, const EngineCheck& check,
                              const std::map<std::string, std::string>& packages) {
    if (check.starts) return {};
    std::string text = "The installation is incomplete: the screen saver " + engine + " does not start";
    if (check.missingLibraries.empty()) {
        // A negative status, such as the default -1, gives no number.
        text += check.status >= 0 ? " (exit status " + std::to_string(check.status) + ")." : ".";
        return check.output.empty() ? text : text + "\n" + check.output;
    }
    text += ", because these shared libraries are missing:";
    // A set names each package once, in sorted order, even when several missing libraries come
    // from it; libraries with no known package stay out of the command.
    std::set<std::string> wanted;
    for (const std::string& library : check.missingLibraries) {
        const auto found = packages.find(library);
        text += "\n  " + library + (found == packages.end() ? " (package unknown)" : " (Debian package " + found->second + ")");
        if (found != packages.end()) wanted.insert(found->second);
    }
    if (!wanted.empty()) {
        text += "\nInstall them with:\n  sudo apt-get install";
        for (const std::string& package : wanted) text += " " + package;
    }
    return text;
}

}  // namespace setup
