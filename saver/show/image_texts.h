#pragma once
// The header and footer lines printed over each picture, as the picture's text settings give them.
#include "platform/forms/picture_box.h"
#include "saverlib/saver_context.h"

#include <QRgb>
#include <cstdint>
#include <string>

namespace show {

// The colour of a text colour index, one of the 16 colours of the text-mode palette. An index
// outside 0 to 15 names no colour; it is taken modulo 16.
QRgb TextColor(std::int32_t index);

// Reads the text settings of imageName (or the common ones) and prints the header lines at the top
// of Picture2 and the footer lines at its bottom, over what the in-transition drew; the frame is
// made visible.
void DrawImageTexts(saver::SaverContext& context, platform::PictureBox& Picture2, const std::string& imageName);

}  // namespace show
