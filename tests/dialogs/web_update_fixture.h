#pragma once
// The dialogs' context in virtual time over a fresh Windows folder, for the web-update windows.
#include "platform/event_scheduler.h"
#include "platform/manual_clock.h"
#include "saver/dialogs/dialog_context.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/dialogs/int_update_window.h"
#include "saverlib/main_settings.h"
#include "saverlib/profile_keys.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QEvent>
#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

class WebUpdateFixture : public ::testing::Test {
protected:
    WebUpdateFixture() {
        saver::SettingsState& s = saver.settings;
        s.WindowsDir = temp.WindowsFolder() + "/";
        s.AppName = "GLOWMAR";
        s.ImageDir = temp.File("pictures") + "/";
        s.HomeDir = temp.File("home");
        std::filesystem::create_directories(s.ImageDir);
        std::filesystem::create_directories(s.HomeDir);
        s.IntUpdateFlag = 1;
        s.IntUpdateLoc = "https://example.org/pics/";
        s.IntUpdateFreq = 1;
        s.IntUpdWait = 2;
        temp.Write("windows/GLOWMAR.INI", "; the saver's settings\n[GLOWMAR]\nIntUpdateFlag=1\nDisableIntUpdate=0\n"
                                          "IntUpdateLoc=https://example.org/pics/\nHideUpdateUrl=0\nIntUpdateFreq= 1\n"
                                          "IntUpdWait= 2\n");
    }

    // Windows still loaded go, and are deleted while the scheduler their timers wait on lives.
    ~WebUpdateFixture() override {
        state.intUpdate.Unload();
        state.intUpdStatus.Unload();
        DeleteUnloaded();
    }

    static void DeleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::string SettingsFile() const { return saver::SettingsFileName(saver.settings, saver.settings.WindowsDir); }
    std::string StoredKey(const char* key) const { return saver::ReadKeyText(SettingsFile(), saver::kMainSection, key); }

    TempFolder temp;
    MessageBoxRecorder boxes;
    platform::ManualClock clock{{2026, 1, 2, 9, 30, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    saver::SaverContext saver;
    dialogs::DialogsState state;
    std::int16_t UpdateRunning = 0;
    std::int16_t ColorDepthBits = 24;
    dialogs::DialogContext context{saver, scheduler, state, UpdateRunning, ColorDepthBits, {}};
};

}  // namespace testsupport
