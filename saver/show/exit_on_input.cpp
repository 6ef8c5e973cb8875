#include "saver/show/exit_on_input.h"

#include "platform/desktop/pointer_display.h"
#include "platform/desktop/screen_saver_host.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/password_prompt_window.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

namespace show {

namespace {

std::int16_t Coordinate(double value) {
    constexpr std::int32_t low = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(platform::NearestLong(value), low, high));
}

}  // namespace

ExitOnInput::ExitOnInput(ExitInputScope scope)
    : AskPassword([this](QWidget* owner) { return platform::AskScreenSaverPassword(owner, StartPassword()); }),
      PasswordStored([this] { return !StartPassword().empty(); }),
      scope_(scope) {
    using namespace std::chrono_literals;
    scope_.timers.Timer13.SetInterval(2000ms);
    scope_.timers.Timer13.SetStepHandler([this] { ReArmExitTick(); });
}

// Without a stored password no answer could be right: the show ends as without the check. NT4Flag
// does not switch it off: no other part of this system asks the password after the show. A show
// the desktop's host starts again under a lock it carries locks whatever the store says now.
bool ExitOnInput::PasswordCheckRuns() const {
    return (scope_.saver.desktop.ScreenSaveUsePassword == 1 || !platform::HostedLockHash().empty()) && PasswordStored();
}

// The password a locked show asks is the one stored when it started (the show asks whether it locks
// as it starts): another program that removes or replaces the file meanwhile neither unlocks the
// show nor locks the user out. Read no sooner: a preview touches no file.
const std::string& ExitOnInput::StartPassword() {
    if (!startPassword_) {
        const std::string carried = platform::HostedLockHash();
        startPassword_ = carried.empty() ? platform::StoredScreenSaverPasswordHash() : carried;
    }
    return *startPassword_;
}

bool ExitOnInput::InFlashMode() const { return scope_.saver.settings.FlashMode == -1 && Projector; }

bool ExitOnInput::OwnInputIgnored() const {
    return scope_.saver.settings.FlashMode != 0 && !(Projector && Projector->HookFailed());
}

void ExitOnInput::RequestExit() {
    std::int16_t& QuitFlag = scope_.saver.QuitFlag;
    if (ExitPending == -1 || QuitFlag == -1) return;
    if (PasswordCheckRuns()) {
        // The projector leaves the pointer shown; it comes to the middle of the show window.
        if (InFlashMode())
            Projector->MovePointer({static_cast<int>(platform::NearestLong(scope_.window->width() / 2.0)),
                                    static_cast<int>(platform::NearestLong(scope_.window->height() / 2.0))});
        else
            platform::ShowCursor(true);
        ExitPending = -1;
        const std::uint32_t projectorWindow = InFlashMode() ? Projector->HideProjectorWindow() : 0;
        bool accepted = false;
        {
            const platform::EventScheduler::Hold hold(scope_.scheduler);  // the show waits for the answer
            accepted = AskPassword(scope_.window);
        }
        if (!accepted) {
            // The show goes on; a stop that another part asked for meanwhile stays asked for.
            if (InFlashMode())
                Projector->ParkPointer();
            else
                platform::ShowCursor(false);
            scope_.timers.Timer13.SetEnabled(true);
            if (InFlashMode()) Projector->ShowProjectorWindow(projectorWindow);
            return;
        }
    }
    scope_.saver.EndedThroughInput = true;
    QuitFlag = -1;
    ExitPending = -1;
    if (InFlashMode()) Projector->TerminateFlash();
}

void ExitOnInput::ExitOnClick() {
    if (!OwnInputIgnored()) RequestExit();
}

void ExitOnInput::ExitOnKey() {
    if (!OwnInputIgnored()) RequestExit();
}

void ExitOnInput::ExitOnPointerMove(QPointF globalPosition) {
    if (!OwnInputIgnored()) PointerRule(FormPointer, globalPosition);
}

void ExitOnInput::RequestExitOnHookInput() { RequestExit(); }

void ExitOnInput::CheckHookPointerMove(int x, int y) {
    PointerRule(HookPointer, QPointF(x, y), Projector && Projector->PointerIgnored());
}

void ExitOnInput::Picture2MouseMove(QPointF globalPosition) { PointerRule(FramePointer, globalPosition); }

void ExitOnInput::PointerRule(StoredPointer& stored, QPointF globalPosition, bool onlyStore) {
    const std::int16_t x = Coordinate(globalPosition.x());
    const std::int16_t y = Coordinate(globalPosition.y());
    if (onlyStore || scope_.RetakePointer == -1 || (stored.x == 0 && stored.y == 0)) {
        stored = {x, y};
        scope_.RetakePointer = 0;
        return;
    }
    if (x != stored.x || y != stored.y) RequestExit();
}

void ExitOnInput::ReArmExitTick() {
    ExitPending = 0;
    scope_.timers.Timer13.SetEnabled(false);
}

}  // namespace show
