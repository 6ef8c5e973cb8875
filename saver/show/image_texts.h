#pragma once
// The header and footer lines printed over each picture, as the picture's text settings give them.
#include "platform/forms/picture_box.h"
#include "saverlib/saver_context.h"

#include <cstdint>
#include <string>

namespace show {

// Reads the text settings of imageName (or the common ones) and prints the header lines at the top
// of Picture2 and the footer lines at its bottom, over what the in-transition drew; the frame is
// made visible.
void DrawImageTexts(saver::SaverContext& context, platform::PictureBox& Picture2, const std::string& imageName);

}  // namespace show
