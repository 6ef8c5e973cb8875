#pragma once
// A picture drawn whole into a preview box, as large as the box allows and centred.
#include "platform/forms/picture_box.h"

#include <QImage>

namespace saver {

// a when a >= b, else b.
double MaxOfDoubles(double a, double b);

// Clears box and draws picture into it scaled up or down (smooth, high-quality scaling) until
// it fits on its limiting side, centred. An empty picture gives the message
// "Err: picSrc.Handle = 0" and a beep and leaves the box as it was; so does a box without area,
// without the message.
void DrawPreviewPicture(const QImage& picture, platform::PictureBox& box);

}  // namespace saver
