/*
 * Sounds the system's short warning through the Qt application's beep.
 */
#include "platform/media/beep.h"

#include <QApplication>

namespace platform {

void Beep() { QApplication::beep(); }

}  // namespace platform
