#pragma once
// The show window in virtual time over the pictures a test puts in temp's "pics" folder: the plain
// transition only, a display time of 2 s, every step of the display recorded, message boxes
// answered and kept.
#include "platform/desktop/pointer_display.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/manual_clock.h"
#include "saver/show/form1.h"
#include "saverlib/text_routines.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The show in real time instead, where work off the event loop (a decode) is not waited for.
struct RealTime {};

class ShowRun {
public:
    explicit ShowRun(platform::LocalTime start = {2026, 1, 1, 12, 0, 0, 0}) : clock(start), engine(&clock) { Configure(); }
    explicit ShowRun(RealTime) : clock({2026, 1, 1, 12, 0, 0, 0}), engine(nullptr) {
        platform::InstallClock(nullptr);  // the system's clock, not the manual one
        Configure();
    }
    ~ShowRun() {
        if (form && form->IsLoaded()) {
            form->EndRun();
            engine.scheduler.RunFor(std::chrono::milliseconds(10));
        }
    }
    ShowRun(const ShowRun&) = delete;
    ShowRun& operator=(const ShowRun&) = delete;

    // The settings of the plain show above.
    void Configure() {
        saver::SettingsState& s = engine.saver.settings;
        s.WindowsDir = saver::GetWindowsDir();
        s.AppName = "glowmar";
        s.ImageDir = temp.File("pics") + "/";
        std::filesystem::create_directories(temp.File("pics"));
        s.DelayOption = 2;
        s.DelayFactor = 1;
        s.ImgOrder = 1;
        s.SeOption = 1;
        s.EffectFlags[0] = -1;
        s.EnabledEffectCount = 1;
        engine.show.ColorDepthBits = 24;
        // The pointer count as a fresh process starts.
        while (platform::CursorDisplayCount() > 0) platform::ShowCursor(false);
        while (platform::CursorDisplayCount() < 0) platform::ShowCursor(true);
    }

    // The show set-up as the start-up leaves it; the first paint starts the show. beforeSetUp may
    // replace what the window asks of the desktop.
    void Start(const std::function<void(show::Form1&)>& beforeSetUp = {}) {
        form = std::make_unique<show::Form1>(engine, "/s");
        form->observeStep = [this](const std::string& step) { steps.push_back(step); };
        if (beforeSetUp) beforeSetUp(*form);
        form->ShowPending = -1;
        form->SetUpShow();
        engine.scheduler.RunFor(std::chrono::milliseconds(0));
    }

    TempFolder temp;
    MessageBoxRecorder boxes;
    platform::ManualClock clock;
    show::Engine engine;
    std::unique_ptr<show::Form1> form;
    std::vector<std::string> steps;
};

}  // namespace testsupport
