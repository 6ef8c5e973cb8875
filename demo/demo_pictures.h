#pragma once
#include <QImage>
#include <QString>

namespace demo {

// A landscape-like picture: a sky gradient between two colours, a sun and hills, and a title.
QImage PaintScene(int width, int height, QColor top, QColor bottom, const QString& title);

}  // namespace demo
