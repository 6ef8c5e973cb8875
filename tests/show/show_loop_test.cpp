/*
 * Drives the show window of the ShowRun fixture in virtual time and checks what it shows. It looks
 * at the picture in the frame after each scheduler advance, the recorded display steps, the
 * pointer count, the message boxes and the state after the end. Settings and files are changed
 * first, then Start builds the form and runs its set-up, and only then does RunFor advance the
 * clock; DueWebUpdate too must come before Start. The password suite builds a fresh ShowRun for
 * each case.
 */
#include "platform/desktop/pointer_display.h"
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "platform/forms/form_button.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/show/form1.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testsupport::FilledPicture;

// Indexed by a picture's place in the order: a.bmp, b.bmp and c.bmp are filled with entries 0, 1
// and 2, so one pixel tells which picture the frame holds.
constexpr QRgb kColours[] = {testsupport::kRed, testsupport::kGreen, testsupport::kBlue};

// A web update due at every start, with a download program that works until it is ended.
void DueWebUpdate(testsupport::ShowRun& run) {
    saver::SettingsState& s = run.engine.saver.settings;
    s.IntUpdateFlag = 1;
    s.IntUpdateLoc = "https://example.org/";
    s.IntUpdateFreq = 1;
    s.IntUpdWait = 2;
    // The script sleeps for 600 s, so it does not end on its own while a test runs; only Cancel or
    // input ends the update.
    run.temp.Write("windows/vexorin.exe", "#!/bin/sh\nexec sleep 600\n");
    std::filesystem::permissions(run.temp.File("windows/vexorin.exe"), std::filesystem::perms::owner_all);
}

// The show in virtual time on a folder of solid pictures a.bmp, b.bmp, c.bmp, with the plain
// transition only, so every step of the display can be watched.
class ShowLoop : public ::testing::Test, protected testsupport::ShowRun {
protected:
    ShowLoop() {
        for (int i = 0; i < 3; ++i)
            testsupport::SavePicture(temp, "pics/" + std::string(1, char('a' + i)) + ".bmp", FilledPicture(64, 48, kColours[i]), "BMP");
    }

    QRgb CentreOfScreen() const {
        const QImage frame = form->Frame();
        return frame.pixel(frame.width() / 2, frame.height() / 2);
    }
};

// The fixture's display time is 2 s. At 1999 ms the first picture stays and at exactly 2000 ms the
// second appears. At 4 s the third appears, and at 6 s, with ImgOrder 1, the first again. The
// pointer count falls from the 0 that Configure set to -1.
TEST_F(ShowLoop, PicturesFollowInOrderAtTheDisplayTime) {
    Start();
    EXPECT_EQ(CentreOfScreen(), kColours[0]);
    engine.scheduler.RunFor(1999ms);
    EXPECT_EQ(CentreOfScreen(), kColours[0]);
    engine.scheduler.RunFor(1ms);
    EXPECT_EQ(CentreOfScreen(), kColours[1]);
    engine.scheduler.RunFor(2s);
    EXPECT_EQ(CentreOfScreen(), kColours[2]);
    engine.scheduler.RunFor(2s);
    EXPECT_EQ(CentreOfScreen(), kColours[0]) << "the order starts again";
    EXPECT_EQ(platform::CursorDisplayCount(), -1) << "hidden while the show runs";
}

// Only the first display step is recorded. The next file is loaded before the out-transition of
// type 1, the sound is stopped between out and in, and the closing step names no sound.
TEST_F(ShowLoop, TheDisplayStepLoadsFirstAndSwapsTheSoundAroundTheInTransition) {
    Start();
    steps.clear();
    engine.scheduler.RunFor(2s);
    const std::vector<std::string> expected{"load b.bmp", "out 1", "stop sound", "in 1", "sound "};
    EXPECT_EQ(steps, expected);
}

// A display time of 180 s runs on a Timer3 of 60 s. The ticks at 60 s and 120 s bring no step, and
// the step comes on the third tick, at 180 s.
TEST_F(ShowLoop, LongDisplayTimesRunInMinuteSteps) {
    engine.saver.settings.DelayOption = 180;
    Start();
    EXPECT_EQ(form->Timers().Timer3.Interval(), 60000ms);
    steps.clear();
    engine.scheduler.RunFor(179s);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(form->Timers().Timer3.Interval(), 60000ms);
    engine.scheduler.RunFor(1s);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "load b.bmp");
}

// With the all-images sound set and its INI flag on, two display steps must neither stop the sound
// nor start one. rfind at position 0 tests that a step begins with "sound".
TEST_F(ShowLoop, ALoopingSoundForAllImagesPlaysOnAcrossItems) {
    engine.saver.sound.AllImagesSound = temp.File("all.mid");
    temp.Write("windows/glowmar.INI", "[csound]\nFlag1_All_Images= 1\n");
    Start();
    steps.clear();
    engine.scheduler.RunFor(4s);
    for (const std::string& step : steps) {
        EXPECT_NE(step, "stop sound");
        EXPECT_NE(step.rfind("sound", 0), 0u) << step;
    }
}

// The broken a.bmp is met inside Start. QuitFlag is already -1, the pointer was never hidden, and
// one box names the file. The unload comes later, so 10 ms are run first.
TEST_F(ShowLoop, AFirstPictureThatCannotBeShownEndsTheShowBeforeThePointerHides) {
    temp.Write("pics/a.bmp", "not a picture");
    Start();
    EXPECT_EQ(engine.saver.QuitFlag, -1);
    EXPECT_EQ(platform::CursorDisplayCount(), 0);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Can not display " + temp.File("pics") + "/a.bmp");
    engine.scheduler.RunFor(10ms);
    EXPECT_FALSE(form->IsLoaded()) << "the final unload ran";
}

TEST_F(ShowLoop, TheEndRestoresThePointerAndStopsTheTimers) {
    Start();
    engine.scheduler.RunFor(3s);
    form->EndRun();
    engine.scheduler.RunFor(10ms);
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_FALSE(form->Timers().Timer3.Enabled());
    EXPECT_EQ(platform::CursorDisplayCount(), 0);
}

// While the update runs, the window is not on top, UpdateRunning is -1 and 10 s pass without a
// step. Cancel sets UpdateRunning to 0 at once. Within 50 ms the window is on top and full screen,
// a.bmp loads first and no hold.dat is left.
TEST_F(ShowLoop, ADueWebUpdateRunsFirstAndTheShowStartsWhenItsWindowCloses) {
    DueWebUpdate(*this);
    Start();
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint) << "the update window must be seen over it";
    EXPECT_EQ(engine.show.UpdateRunning, -1);
    ASSERT_NE(engine.dialogs.intUpdStatus.Get(), nullptr);
    engine.scheduler.RunFor(10s);
    EXPECT_TRUE(steps.empty()) << "nothing is shown while the update runs";

    engine.dialogs.intUpdStatus.Get()->CancelBtn->click();
    EXPECT_EQ(engine.show.UpdateRunning, 0);
    engine.scheduler.RunFor(50ms);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form->isFullScreen());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "load a.bmp");
    EXPECT_FALSE(std::filesystem::exists(temp.File("pics") + "/hold.dat"));
}

// Input while the show waits for the update window: a key (on its Cancel button, which has the
// focus), a click on that button, two different pointer moves on it or on the show window below.
TEST(ShowWebUpdateWait, InputEndsTheSaverAsInTheShowAskingThePasswordWhenRequired) {
    struct Input {
        const char* what;
        std::function<void(QWidget& button, QWidget& show)> give;
    };
    // Two moves to two different points, sent straight to the widget, so the real pointer's place
    // does not matter.
    const auto moves = [](QWidget& target) {
        for (const QPoint at : {QPoint(5, 5), QPoint(9, 7)}) {
            QMouseEvent move(QEvent::MouseMove, at, target.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&target, &move);
        }
    };
    const Input inputs[] = {
        {"key", [](QWidget& button, QWidget&) { QTest::keyClick(&button, Qt::Key_Space); }},
        {"click", [](QWidget& button, QWidget&) { QTest::mouseClick(&button, Qt::LeftButton); }},
        {"pointer moves", [&](QWidget& button, QWidget&) { moves(button); }},
        {"pointer moves on the show window", [&](QWidget&, QWidget& show) { moves(show); }},
    };
    // Four inputs, each with the password off and on: eight runs, each with its own ShowRun.
    for (const Input& input : inputs) {
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(std::string(input.what) + (locked ? ", locked" : ", open"));
            testsupport::ShowRun run;
            DueWebUpdate(run);
            if (locked) {
                ASSERT_TRUE(platform::StoreScreenSaverPassword("secret"));
                ASSERT_TRUE(platform::RegistryKey::Open(platform::kDesktopKeyPath)->SetText("ScreenSaveUsePassword", "1"));
            }
            int asked = 0;
            // The prompt refuses the first time (asked becomes 1, and 1 > 1 is false) and accepts
            // the second, so a locked run needs the input twice.
            run.Start([&](show::Form1& form) {
                form.ExitRules().AskPassword = [&](QWidget*) { return ++asked > 1; };
            });
            run.engine.scheduler.RunFor(3s);
            dialogs::IntUpdStatus* update = run.engine.dialogs.intUpdStatus.Get();
            ASSERT_NE(update, nullptr);
            input.give(*update->CancelBtn, *run.form);
            if (locked) {
                EXPECT_EQ(asked, 1);
                EXPECT_EQ(run.engine.show.UpdateRunning, -1) << "a refused password: the update goes on";
                run.engine.scheduler.RunFor(2s);
                input.give(*update->CancelBtn, *run.form);
                EXPECT_EQ(asked, 2);
            }
            // Open runs end on the first input and locked runs on the second; 10 ms lets the
            // unload finish before the checks.
            run.engine.scheduler.RunFor(10ms);
            EXPECT_FALSE(run.form->IsLoaded());
            EXPECT_EQ(run.engine.dialogs.intUpdStatus.Get(), nullptr);
            EXPECT_FALSE(std::filesystem::exists(run.engine.saver.settings.ImageDir + "hold.dat")) << "the ended run takes its marker away";
            EXPECT_TRUE(run.steps.empty()) << "no show started";
        }
    }
}

}  // namespace
