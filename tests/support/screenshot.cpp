/*
 * Saves a grabbed widget image, or a given image, as name.png in the build's screenshot folder,
 * creating the folder first; false when either step fails.
 */
#include "tests/support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace test_support {

bool SaveScreenshot(QWidget& window, const QString& name) { return SaveScreenshot(window.grab().toImage(), name); }

bool SaveScreenshot(const QImage& picture, const QString& name) {
    const QString folder = QStringLiteral(GLOWMAR_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return false;
    return picture.save(folder + "/" + name + ".png");
}

}  // namespace test_support
