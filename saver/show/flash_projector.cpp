/*
 * Runs projector mode and reaches the desktop only through the ProjectorDesktop table of
 * functions. StartFlashShow saves the pointer, starts the input watch and enables Timer14. The
 * first Timer14 tick starts the projector program and ProjectorHideWatch, which withdraws the
 * projector's window as soon as it appears. The second tick shows that window, parks the pointer
 * and has hook pointer moves ignored until Timer15 ends that a second later. TerminateFlash stops
 * the watch and the process, and EndFlashShow also puts the pointer back.
 */
#include "saver/show/flash_projector.h"

#include "platform/desktop/input_hook.h"
#include "platform/desktop/pointer_position.h"
#include "platform/desktop/window_by_title.h"
#include "saverlib/sound_playback.h"
#include "saverlib/sound_sections.h"

#include <chrono>

namespace show {

// Binds each desktop function to the platform layer; the hook is captured by reference, so it must
// outlive the returned table.
ProjectorDesktop PlatformProjectorDesktop(platform::InputHook& hook) {
    return {.startProgram = [](const std::vector<std::string>& argv) { return platform::StartProcessGroup(argv); },
            .findWindow = platform::FindWindowByTitle,
            .showWindow = platform::ShowWindowNormal,
            .hideWindow = platform::HideWindow,
            .pointerPosition = platform::PointerPosition,
            .movePointer = platform::MovePointer,
            .screenBottomRight = platform::ScreenBottomRight,
            .startHook = [&hook] { return hook.Start(); },
            .stopHook = [&hook] { hook.Stop(); }};
}

// Only the timers are set up here; nothing runs until StartFlashShow enables Timer14.
FlashProjector::FlashProjector(FlashScope scope, ProjectorDesktop desktop) : desktop(std::move(desktop)), scope_(std::move(scope)) {
    using namespace std::chrono_literals;
    scope_.timers.Timer14.SetInterval(1000ms);
    scope_.timers.Timer14.SetStepHandler([this] { FlashPlayerTick(); });
    scope_.timers.Timer15.SetInterval(1000ms);
    scope_.timers.Timer15.SetStepHandler([this] { EndPointerIgnoreTick(); });
    scope_.timers.ProjectorHideWatch.SetInterval(kHideWatchInterval);
    scope_.timers.ProjectorHideWatch.SetStepHandler([this] { HideNewProjectorWindow(); });
}

// Polls every kHideWatchInterval until a projector window is found and hidden; finding one stops
// the watch.
void FlashProjector::HideNewProjectorWindow() {
    if (HideProjectorWindow() != 0) scope_.timers.ProjectorHideWatch.SetEnabled(false);
}

void FlashProjector::Step(const std::string& what) {
    if (scope_.observeStep) scope_.observeStep(what);
}

// The file itself is the program: its name is never split into arguments, and a bare name is
// taken from the current folder, never looked up in PATH.
std::vector<std::string> FlashProjector::ProjectorCommand() const {
    const saver::SettingsState& settings = scope_.saver.settings;
    std::string program = settings.ImageDir + settings.FlashFileName;
    if (program.find('/') == std::string::npos) program = "./" + program;
    return {program};
}

void FlashProjector::StartFlashShow() {
    // started_ lets EndFlashShow tell a show that saved a pointer position from one that never
    // started.
    started_ = true;
    scope_.SavedPointerPos = desktop.pointerPosition();
    // hookRunning_ alone decides whether TerminateFlash stops the watch; hookFailed_ stays set for
    // the rest of the show.
    hookRunning_ = desktop.startHook();
    hookFailed_ = !hookRunning_;
    if (hookFailed_) Step("no input hook");
    scope_.timers.Timer14.SetEnabled(true);
}

void FlashProjector::FlashPlayerTick() {
    saver::SaverContext& context = scope_.saver;
    const std::string& name = context.settings.FlashFileName;
    // PlayerStarted is a field of the show window, so it tells the first tick from the second; the
    // first tick returns with Timer14 still on.
    if (scope_.PlayerStarted == 0) {
        scope_.PlayerStarted = 1;
        std::string soundPath;
        std::int16_t soundLoops = 0;
        saver::PrepareImageSound(context, name, soundPath);
        saver::ReadSoundFlag(context, context.settings.WindowsDir, name, soundLoops);
        const std::vector<std::string> command = ProjectorCommand();
        scope_.FlashProcess = desktop.startProgram(command);
        // It starts hidden: its window is withdrawn as soon as it is there.
        if (scope_.FlashProcess) scope_.timers.ProjectorHideWatch.SetEnabled(true);
        // A projector that does not start leaves the show black.
        Step(scope_.FlashProcess ? "start " + command[0] : "not started " + command[0]);
        Step("sound " + soundPath);
        // The sound is prepared before the projector starts and played whether or not it started.
        saver::PlaySoundFile(context, soundPath, soundLoops);
        return;
    }
    // From the second tick on the hide watch is off, so a window found now stays visible.
    scope_.timers.ProjectorHideWatch.SetEnabled(false);
    // One attempt only: a window that is not there yet stays where it is.
    const std::uint32_t window = desktop.findWindow(kProjectorTitle);
    if (window != 0) desktop.showWindow(window);
    scope_.timers.Timer14.SetEnabled(false);
    // For one Timer15 interval the hook's pointer moves are only stored, so parking the pointer
    // does not end the show.
    scope_.PointerIgnore = -1;
    ParkPointer();
    scope_.timers.Timer15.SetEnabled(true);
}

void FlashProjector::EndPointerIgnoreTick() {
    scope_.PointerIgnore = 0;
    scope_.timers.Timer15.SetEnabled(false);
}

// Each step clears what it stopped, so a second call does nothing.
void FlashProjector::TerminateFlash() {
    scope_.timers.ProjectorHideWatch.SetEnabled(false);
    if (hookRunning_) {
        hookRunning_ = false;
        desktop.stopHook();
    }
    if (scope_.FlashProcess) {
        scope_.FlashProcess->Terminate();
        scope_.FlashProcess.reset();
    }
}

void FlashProjector::EndFlashShow() {
    TerminateFlash();
    // Without StartFlashShow SavedPointerPos holds nothing saved, so the pointer is moved only
    // when the show started.
    if (started_) MovePointer(scope_.SavedPointerPos);
}

// Returns the window found, or 0, so the caller can show that same window again after a refused
// password.
std::uint32_t FlashProjector::HideProjectorWindow() {
    const std::uint32_t window = desktop.findWindow(kProjectorTitle);
    if (window != 0) desktop.hideWindow(window);
    return window;
}

void FlashProjector::ShowProjectorWindow(std::uint32_t window) {
    if (window != 0) desktop.showWindow(window);
}

void FlashProjector::MovePointer(QPoint position) { desktop.movePointer(position); }

void FlashProjector::ParkPointer() { MovePointer(desktop.screenBottomRight()); }

}  // namespace show
