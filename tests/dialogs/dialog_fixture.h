/*
 * Base fixture that gives every dialog test the same setup: a temporary Windows folder named in
 * the settings, a recorder for message boxes, and a manual clock at a fixed start time that drives
 * an event scheduler. The saver and dialogs state are bound together in one DialogContext. The
 * members are declared in order of use: the clock comes before the scheduler, and everything comes
 * before context, which is built from them. The destructor unloads every window slot and then
 * flushes deferred deletes, so windows whose timers wait on the scheduler are destroyed while the
 * scheduler still exists.
 */
#pragma once
// The dialogs' context in virtual time over a fresh Windows folder, message boxes recorded.
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/manual_clock.h"
#include "saver/dialogs/about_window.h"
#include "saver/dialogs/chk_pass_window.h"
#include "saver/dialogs/conf_sound_window.h"
#include "saver/dialogs/dialog_context.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/dialogs/int_update_window.h"
#include "saver/dialogs/options_window.h"
#include "saver/dialogs/pass_msg_window.h"
#include "saver/dialogs/sel_dir_window.h"
#include "saver/dialogs/set_passwd_window.h"
#include "saver/dialogs/web_conn_window.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        // The tests read the settings back from GLOWMAR.INI in this Windows folder.
        saver.settings.AppName = "GLOWMAR";
        saver.settings.WindowsDir = temp.WindowsFolder() + "/";
        std::filesystem::create_directories(temp.WindowsFolder());
    }

    // Windows still loaded go, and are deleted while the scheduler their timers wait on lives.
    ~DialogFixture() override {
        state.passMsg.Unload();
        state.chkPass.Unload();
        state.setPasswd.Unload();
        state.options.Unload();
        state.about.Unload();
        state.selDir.Unload();
        state.confSound.Unload();
        state.intUpdate.Unload();
        state.intUpdStatus.Unload();
        state.webConn.Unload();
        DeleteUnloaded();
    }

    // Delivers pending DeferredDelete events at once, so unloaded windows are destroyed now
    // instead of whenever the event loop next runs.
    static void DeleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    TempFolder temp;
    MessageBoxRecorder messages;
    platform::ManualClock clock{{2026, 1, 2, 9, 30, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    saver::SaverContext saver;
    dialogs::DialogsState state;
    // Passed into the context; 0 means no update is running, and the tests expect it to be back at
    // 0 after a run ends.
    std::int16_t UpdateRunning = 0;
    std::int16_t ColorDepthBits = 24;
    dialogs::DialogContext context{saver, scheduler, state, UpdateRunning, ColorDepthBits, {}};
};

}  // namespace testsupport
