#pragma once
// Reports that cannot wait for a window, or have none: one line on standard error after the
// program's own name.
#include <string_view>

namespace platform {

// Writes "<program>: " & text & a line end, in one piece.
void ReportErrorLine(std::string_view text);

}  // namespace platform
