#pragma once
// The show's shared variables.
#include "platform/files/picture_file.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace show {

struct ShowState {
    std::string CommandLine;  // trimmed; read by ChangePassword
    std::int16_t ColorDepthBits = 0;
    std::int16_t UpdateRunning = 0;  // -1 while the web update window works
    std::int16_t IsVideo = 0;        // 1 while the item shown is a video clip
    std::int16_t VideoDirection = 0;  // 1 after a forward play of the clip, 2 after a reverse one
    // How the show reads a picture file, off the event loop (tests give a decode they control).
    using PictureReader = std::function<std::optional<QImage>(const std::string&, const platform::PictureReading&)>;
    PictureReader readPicture = platform::ReadPicture;
};

}  // namespace show
