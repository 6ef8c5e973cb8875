#pragma once
#include <string>

namespace show {

// The base name of a program file: no folder, and no extension where it has one.
std::string BaseNameOfProgram(const std::string& path);

// The running engine's base name; every settings and record file is named after it.
std::string GetExeBaseName();

}  // namespace show
