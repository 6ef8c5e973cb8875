#pragma once
// 32-bit images of one colour, as the picture boxes and the form start their drawings.
#include <QImage>
#include <QRgb>
#include <QSize>

namespace platform {

// A size x size RGB32 image of color; null when the size has no area. A large black one is made
// of the system's zero pages: nothing is written, and a page takes memory only once drawn on.
QImage FilledImage(QSize size, QRgb color);

}  // namespace platform
