/*
 * Strips folder and extension from a program path to give the name the engine's files take.
 */
#include "saver/show/exe_base_name.h"

#include "platform/files/file_names.h"

namespace show {

std::string BaseNameOfProgram(const std::string& path) {
    std::string name = path.substr(path.find_last_of(platform::kPathSeparator) + 1);
    // dot > 0 keeps a name that only starts with a dot, like ".x", whole.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

std::string GetExeBaseName() { return BaseNameOfProgram(platform::ModuleFileName()); }

}  // namespace show
