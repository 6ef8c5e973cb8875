#include "saver/show/toolkit_start.h"

#include "platform/runtime/error_line.h"

#include <QByteArray>
#include <string>
#include <unistd.h>

namespace show {

namespace {

// The display the toolkit was to open, as the line names it.
std::string DisplayText() {
    const QByteArray display = qgetenv("DISPLAY");
    return display.isEmpty() ? std::string("(DISPLAY is not set)") : "\"" + display.toStdString() + "\"";
}

// The toolkit's only fatal message while it starts is a platform it cannot open; it would abort.
void HoldBackOrEnd(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    platform::ReportErrorLine("cannot open the display " + DisplayText());
    _exit(1);
}

}  // namespace

ToolkitArguments::ToolkitArguments(int argc, char** argv, SaverMode mode) : values_(argv, argv + argc) {
    if (mode == SaverMode::Preview || mode == SaverMode::OpenAddress) {
        values_.push_back(platformOption_.data());
        values_.push_back(offscreenPlatform_.data());
    }
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

DisplayOpenGuard::DisplayOpenGuard() : previous_(qInstallMessageHandler(HoldBackOrEnd)) {}

DisplayOpenGuard::~DisplayOpenGuard() { qInstallMessageHandler(previous_); }

}  // namespace show
