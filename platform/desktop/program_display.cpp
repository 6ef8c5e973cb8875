#include "platform/desktop/program_display.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
// After Qt: the X headers define macros such as None and Bool.
#include <X11/Xlib.h>

namespace platform {

Display* ProgramDisplay() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace platform
