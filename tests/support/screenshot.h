#pragma once
// Pictures of the windows for a person to look at: <build>/screenshots/<name>.png.
#include <QString>

class QImage;
class QWidget;

namespace test_support {

// True when the picture was written.
bool SaveScreenshot(QWidget& window, const QString& name);
bool SaveScreenshot(const QImage& picture, const QString& name);

}  // namespace test_support
