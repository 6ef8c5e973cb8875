#include "saver/show/command_line.h"
#include "saver/show/form1.h"
#include "saver/show/toolkit_start.h"

#include "platform/desktop/display_colours.h"
#include "platform/desktop/saver_running.h"
#include "platform/desktop/screen_saver_host.h"
#include "platform/runtime/memory_return.h"
#include "platform/runtime/termination_request.h"

#include <QApplication>
#include <QWidget>
#include <optional>

namespace {

constexpr int kEndedLockedStatus = 3;

}  // namespace

int main(int argc, char** argv) {
    platform::ReturnLargeBlocksWhenFreed();
    platform::HoldTerminationRequests();
    const std::string commandLine = show::JoinCommandLine(argc, argv);
    show::ToolkitArguments toolkit(argc, argv, show::ModeOfCommandLine(commandLine));
    std::optional<QApplication> app;
    {
        const show::DisplayOpenGuard guard;
        app.emplace(toolkit.Count(), toolkit.Values());
    }
    QApplication::setApplicationName("glowmar");
    if (platform::RefuseDisplayOfTooFewColours("glowmar")) return 1;

    show::Engine engine;
    show::Form1 form(engine, commandLine);
    // Ended from outside, the show still restores the pointer and stops its sounds. A locked show
    // ended so keeps the keyboard and pointer until its process is gone and says it did not end
    // through the password: the desktop's host starts it again.
    bool endedLocked = false;
    platform::OnTerminationRequest([&form, &engine, &endedLocked] {
        endedLocked = form.IsLoaded() && engine.saver.ShowLocked == -1 && engine.saver.QuitFlag != -1;
        if (endedLocked) platform::HoldScreenSaverGrabsToTheEnd(&form);
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        if (form.IsLoaded())
            form.EndRun();
        else
            QApplication::quit();
    });
    // Under the desktop's host a show that its input rules did not end says so (a second instance,
    // settings it could not read, an end from outside): only the password opens a lock.
    const bool hosted = platform::StartedByScreenSaverHost();
    const auto ended = [&](int status) {
        return hosted && status == 0 && !engine.saver.EndedThroughInput ? platform::kHostedShowEndedOtherwise : status;
    };
    form.StartSaver();
    if (!form.IsLoaded() && !form.ConfigurationOpen()) return ended(0);
    const int status = QApplication::exec();
    return endedLocked ? kEndedLockedStatus : ended(status);
}
