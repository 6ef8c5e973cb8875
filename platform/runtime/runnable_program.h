#pragma once
// Whether a file is a program this system can start: an ELF executable or shared object built for
// this machine, or a script that names its interpreter with "#!", in both cases with the run
// permission for us.
#include <string>

namespace platform {

enum class ProgramCheck {
    Runnable,
    NotAFile,       // missing, or a folder or device
    NotPermitted,   // its run permission is not set for us
    NotAProgram,    // neither an ELF executable nor a "#!" script: another system's program, say
    OtherMachine,   // an ELF program for another kind of processor
};

ProgramCheck CheckRunnableProgram(const std::string& path);

}  // namespace platform
