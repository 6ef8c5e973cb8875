#pragma once
// The show's shared variables.
#include <cstdint>
#include <string>

namespace show {

struct ShowState {
    std::string CommandLine;  // trimmed; read by ChangePassword
    std::int16_t ColorDepthBits = 0;
    std::int16_t UpdateRunning = 0;  // -1 while the web update window works
    std::int16_t IsVideo = 0;        // 1 while the item shown is a video clip
    std::int16_t VideoDirection = 0;  // 1 after a forward play of the clip, 2 after a reverse one
};

}  // namespace show
