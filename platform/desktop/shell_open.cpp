#include "platform/desktop/shell_open.h"

#include "platform/runtime/process.h"

namespace platform {

bool ShellOpen(const std::string& target, const std::string& workingFolder) {
    // A leading '-' would reach the opener as an option.
    if (target.empty() || target.front() == '-') return false;
    return StartDetachedProcess({"xdg-open", target}, workingFolder);
}

}  // namespace platform
