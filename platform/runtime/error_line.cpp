#include "platform/runtime/error_line.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace platform {

void ReportErrorLine(std::string_view text) {
    std::string line = std::string(program_invocation_short_name) + ": ";
    line.append(text);
    line += '\n';
    // One write, so that lines of other programs on the same terminal do not cut into it.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace platform
