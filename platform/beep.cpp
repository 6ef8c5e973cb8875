/*
 * Sounds the system bell through Qt's application beep.
 */
#include "platform/beep.h"

#include <QApplication>

namespace platform {

void Beep() { QApplication::beep(); }

}  // namespace platform
