#pragma once
// The show ends on the first key, click or pointer movement; a protected desktop with a stored
// password first asks it, and a refused one lets the show go on with input ignored for 2 s.
#include "platform/runtime/event_scheduler.h"
#include "saver/show/flash_projector.h"
#include "saver/show/show_timers.h"
#include "saverlib/saver_context.h"

#include <QPointF>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace show {

struct ExitInputScope {
    saver::SaverContext& saver;           // QuitFlag, FlashMode, ScreenSaveUsePassword
    ShowTimers& timers;                   // Timer13
    platform::EventScheduler& scheduler;  // held while the password window waits
    std::int16_t& RetakePointer;          // a field of the show window
    QWidget* window;                      // the show window: owner of the password window
};

// A pointer handler's stored position in screen pixels; (0, 0) counts as empty.
struct StoredPointer {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

class ExitOnInput {
public:
    // Gives Timer13 its interval (2000 ms) and ReArmExitTick as its handler.
    explicit ExitOnInput(ExitInputScope scope);
    ExitOnInput(const ExitOnInput&) = delete;
    ExitOnInput& operator=(const ExitOnInput&) = delete;

    void RequestExit();

    // The show window's own input; ignored in Flash mode. Positions are global screen pixels.
    void ExitOnClick();
    void ExitOnKey();
    void ExitOnPointerMove(QPointF globalPosition);

    // The projector's input watch: a key or a button ends the show; a move follows the pointer rule
    // with the watch's own position, and while the pointer is ignored it is only stored.
    void RequestExitOnHookInput();
    void CheckHookPointerMove(int x, int y);

    // The frame Picture2's pointer, in every mode (its clicks and keys call RequestExit).
    void Picture2MouseMove(QPointF globalPosition);

    // One handler's pointer rule: the first report is stored, a later different one ends the show.
    void PointerRule(StoredPointer& stored, QPointF globalPosition, bool onlyStore = false);

    // Timer13: input counts again.
    void ReArmExitTick();

    std::int16_t ExitPending = 0;  // -1 from the first input on: further input is ignored
    StoredPointer FormPointer;
    StoredPointer FramePointer;
    StoredPointer HookPointer;  // the projector's input hook

    // Asks the password over the given window; true when it was accepted.
    std::function<bool(QWidget*)> AskPassword;
    // True when a screen-saver password was stored as the show started.
    std::function<bool()> PasswordStored;
    // In Flash mode: the projector, whose window the password hides and which the end terminates.
    FlashProjector* Projector = nullptr;

    // True when ending the show asks the password: required, and one is stored.
    bool PasswordCheckRuns() const;

private:
    const std::string& StartPassword();
    bool InFlashMode() const;
    // In Flash mode the watch reports input instead, unless it could not start.
    bool OwnInputIgnored() const;

    ExitInputScope scope_;
    std::optional<std::string> startPassword_;
};

}  // namespace show
