#pragma once
// Qt reads GIF but cannot write it; the demo and the tests need GIF files of their own.
#include <QImage>
#include <QString>

namespace demo {

// Writes image as a single-frame GIF, reduced to at most 256 colours. False when it failed.
bool SaveGif(const QImage& image, const QString& path);

}  // namespace demo
