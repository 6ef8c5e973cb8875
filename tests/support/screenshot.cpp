#include "tests/support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace test_support {

bool SaveScreenshot(QWidget& window, const QString& name) {
    const QString folder = QStringLiteral(GLOWMAR_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return false;
    return window.grab().save(folder + "/" + name + ".png");
}

}  // namespace test_support
