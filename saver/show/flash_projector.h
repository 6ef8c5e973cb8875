#pragma once
// Projector mode: the show starts the projector program of the image folder and lets its window
// play over the black show window; a desktop-wide input watch ends the show, which then ends the
// projector and whatever it started by its process group.
#include "platform/runtime/process.h"
#include "saver/show/show_timers.h"
#include "saverlib/saver_context.h"

#include <QPoint>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class InputHook;
}

namespace show {

// What the projector mode asks of the desktop.
struct ProjectorDesktop {
    std::function<std::optional<platform::ChildProcess>(const std::vector<std::string>& argv)> startProgram;
    std::function<std::uint32_t(const std::string& title)> findWindow;  // 0: none
    std::function<void(std::uint32_t window)> showWindow;               // normal, above the others
    std::function<void(std::uint32_t window)> hideWindow;
    std::function<QPoint()> pointerPosition;
    std::function<void(QPoint)> movePointer;
    std::function<QPoint()> screenBottomRight;
    std::function<bool()> startHook;  // false: no input watch could start
    std::function<void()> stopHook;
};

// The platform layer's desktop, with hook as the input watch.
ProjectorDesktop PlatformProjectorDesktop(platform::InputHook& hook);

struct FlashScope {
    saver::SaverContext& saver;  // FlashFileName, ImageDir, WindowsDir, the sounds
    ShowTimers& timers;          // Timer14, Timer15
    // Fields of the show window.
    std::optional<platform::ChildProcess>& FlashProcess;
    std::int16_t& PlayerStarted;
    std::int16_t& PointerIgnore;
    QPoint& SavedPointerPos;
    std::function<void(const std::string&)> observeStep;
};

inline constexpr const char* kProjectorTitle = "Flash";
// How often the started projector is looked for until its window is hidden: a window mapped
// before that shows for at most this long.
inline constexpr std::chrono::milliseconds kHideWatchInterval{10};

class FlashProjector {
public:
    // Gives Timer14 and Timer15 their intervals (1000 ms) and handlers.
    FlashProjector(FlashScope scope, ProjectorDesktop desktop);
    FlashProjector(const FlashProjector&) = delete;
    FlashProjector& operator=(const FlashProjector&) = delete;

    // The show's start in projector mode: the pointer position saved, the watch on, Timer14 on.
    void StartFlashShow();
    // Timer14: the first tick starts the projector, hidden, the next brings its window up.
    void FlashPlayerTick();
    // Timer15: pointer moves count again.
    void EndPointerIgnoreTick();
    // The watch off and the projector ended; nothing once they are.
    void TerminateFlash();
    // The show window's unload: the projector ended and the pointer back where the show found it.
    void EndFlashShow();

    // The projector's window while the password is asked: hidden, then shown again when refused.
    std::uint32_t HideProjectorWindow();
    void ShowProjectorWindow(std::uint32_t window);
    void MovePointer(QPoint position);
    void ParkPointer();

    bool PointerIgnored() const { return scope_.PointerIgnore == -1; }
    // True once the watch was asked for and could not start: the show window's own input must do.
    bool HookFailed() const { return hookFailed_; }

    ProjectorDesktop desktop;

private:
    std::vector<std::string> ProjectorCommand() const;
    void HideNewProjectorWindow();
    void Step(const std::string& what);

    FlashScope scope_;
    bool started_ = false;
    bool hookRunning_ = false;
    bool hookFailed_ = false;
};

}  // namespace show
