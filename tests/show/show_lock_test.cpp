// A show with a password required ends only through the password or a request from outside: a
// file or folder that cannot be shown says so, and the show goes on without it.
#include "platform/files/registry_store.h"
#include "platform/files/screen_saver_password.h"
#include "saver/dialogs/int_upd_status_window.h"
#include "saver/show/form1.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/disk_drive.h"
#include "tests/support/engine_run.h"
#include "tests/support/no_desktop.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/test_clips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using testsupport::ShowRun;

// Writes a real 64 x 48 red BMP into the folder the show reads, so the show has at least one file
// it can decode.
void Picture(ShowRun& run, const std::string& name) {
    testsupport::SavePicture(run.temp, "pics/" + name, testsupport::FilledPicture(64, 48, testsupport::kRed), "BMP");
}
// Gives a file a picture's name but text for contents; the cases below expect such a file to bring
// up "Can not display ".
void Damaged(ShowRun& run, const std::string& name) { run.temp.Write("pics/" + name, "not a picture"); }

// Turns the daily wallpaper on with an empty date, so the show starts by picking a wallpaper from
// the folder.
void DailyWallpaper(ShowRun& run) {
    run.engine.saver.settings.WPCreateType = 1;
    run.engine.saver.settings.WPCreateDate.clear();
}

// Whatever the projector mode asks of the desktop is done and nothing is started.
void NoProjectorDesktop(show::Form1& form) {
    // Each hook answers without touching the real desktop: startProgram returns no process, so the
    // projector case reaches its "not started " step; findWindow finds none; startHook reports
    // success.
    form.Flash().desktop = {.startProgram = [](const std::vector<std::string>&) { return std::optional<platform::ChildProcess>(); },
                            .findWindow = [](const std::string&) { return std::uint32_t{0}; },
                            .showWindow = [](std::uint32_t) {},
                            .hideWindow = [](std::uint32_t) {},
                            .pointerPosition = [] { return QPoint(); },
                            .movePointer = [](QPoint) {},
                            .screenBottomRight = [] { return QPoint(1023, 767); },
                            .startHook = [] { return true; },
                            .stopHook = [] {}};
}

// Every case runs twice, once in an open show and once in a locked one, and must give the same
// message both times.
struct LockCase {
    const char* what;
    std::function<void(ShowRun&)> prepare;
    const char* message;  // how the message starts
    const char* goesOn;   // the step that follows it in a locked show
};

const LockCase kCases[] = {
    {"a damaged picture beside a good one and a hidden file",
     [](ShowRun& run) {
         Picture(run, "a.bmp");
         Damaged(run, "b.bmp");
         // A hidden file that is also damaged: the locked run expects exactly one message, so the
         // show must pass over this file without trying it.
         Damaged(run, "._a.jpg");
     },
     "Can not display ", "load a.bmp"},
    {"the only picture is damaged", [](ShowRun& run) { Damaged(run, "a.bmp"); }, "Can not display ", "nothing to show"},
    {"an empty folder", [](ShowRun&) {}, "No image files available in ", "nothing to show"},
    {"the daily wallpaper's pick in an empty folder", DailyWallpaper, "No image files available in ", "nothing to show"},
    {"the projector mode with a daily wallpaper and no picture",
     [](ShowRun& run) {
         // An empty projector file under FlashMode -1, with the daily wallpaper also on and no
         // picture in the folder.
         run.temp.Write("pics/projector", "");
         run.engine.saver.settings.FlashFileName = "projector";
         run.engine.saver.settings.FlashMode = -1;
         DailyWallpaper(run);
     },
     "No image files available in ", "not started "},
    {"the web update's wait, then an empty folder",
     [](ShowRun& run) {
         // A web update with a wait comes first; the empty folder's message must still appear once
         // that wait is over.
         saver::SettingsState& s = run.engine.saver.settings;
         s.IntUpdateFlag = 1;
         s.IntUpdateLoc = "https://example.org/";
         s.IntUpdateFreq = 1;
         s.IntUpdWait = 1;
     },
     "No image files available in ", "nothing to show"},
    {"a clip, then a damaged picture",
     [](ShowRun& run) {
         // The clip is made first, so after the damaged picture's message a locked show goes on to
         // "load a.mov".
         EXPECT_TRUE(testsupport::MakeClip(run.temp.File("pics/a.mov"), testsupport::ClipFormat::Mov, {{"green", 10}}));
         Damaged(run, "b.bmp");
     },
     "Can not display ", "load a.mov"},
};

class LockedShow : public ::testing::Test {
protected:
    // Virtual time moves on in steps while real time passes for a clip.
    static bool RunUntil(ShowRun& run, const std::function<bool()>& condition) {
        // Each poll moves virtual time on by 100 ms and then checks, so timers fire while a clip
        // plays in real time; it gives up after 30 s of real time.
        return testsupport::WaitUntil(
            [&] {
                run.engine.scheduler.RunFor(100ms);
                return condition();
            },
            std::chrono::seconds(30));
    }

    // Matches by prefix, since each message ends with a file or folder path.
    static bool MessageShown(const ShowRun& run, const char* start) {
        const std::vector<std::string> texts = run.boxes.Texts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) { return text.starts_with(start); });
    }

    static bool Stepped(const ShowRun& run, const char* start) {
        return std::any_of(run.steps.begin(), run.steps.end(), [&](const std::string& step) { return step.starts_with(start); });
    }

    // Sends the key straight to the form; in a locked show a key asks for the password instead of
    // ending the show.
    static void PressEnter(ShowRun& run) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(run.form.get(), &press);
    }

    // Stores the password and sets the desktop key's ScreenSaveUsePassword to "1"; the two
    // together make the next show a locked one.
    static void RequirePassword() {
        ASSERT_TRUE(platform::StoreScreenSaverPassword("secret"));
        std::optional<platform::RegistryKey> desktop = platform::RegistryKey::Open(platform::kDesktopKeyPath);
        ASSERT_TRUE(desktop);
        ASSERT_TRUE(desktop->SetText("ScreenSaveUsePassword", "1"));
    }
};

TEST_F(LockedShow, AFaultEndsAnOpenShowButALockedOneOnlyThroughThePassword) {
    for (const LockCase& c : kCases) {
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (locked ? ", locked" : ", open"));
            // A fresh run for each case and mode, so messages and steps never carry over from one
            // run to the next.
            ShowRun run;
            if (locked) RequirePassword();
            c.prepare(run);
            int asked = 0;
            bool answer = false;
            // The hooks are set before the show runs, so the projector and the password prompt
            // never reach the real desktop.
            run.Start([&](show::Form1& form) {
                NoProjectorDesktop(form);
                form.ExitRules().AskPassword = [&](QWidget*) {
                    ++asked;
                    return answer;
                };
            });
            // Waits for the message or for the show to end, and then requires the message, so a
            // show that ended without saying why fails here.
            ASSERT_TRUE(RunUntil(run, [&] { return MessageShown(run, c.message) || !run.form->IsLoaded(); }));
            ASSERT_TRUE(MessageShown(run, c.message));
            if (!locked) {
                run.engine.scheduler.RunFor(10ms);
                EXPECT_FALSE(run.form->IsLoaded()) << "the message ends an open show";
                continue;
            }
            EXPECT_TRUE(RunUntil(run, [&] { return Stepped(run, c.goesOn); }));
            // Five more seconds of virtual time show that the locked show does not end later on
            // its own.
            run.engine.scheduler.RunFor(5s);
            EXPECT_TRUE(run.form->IsLoaded());
            EXPECT_EQ(run.engine.saver.QuitFlag, 0);
            EXPECT_EQ(run.boxes.Texts().size(), 1u) << "a file that cannot be shown is said once";

            // The first Enter is refused: the prompt must come exactly once and the show must
            // stay; only the second, accepted answer ends it.
            PressEnter(run);
            EXPECT_EQ(asked, 1);
            run.engine.scheduler.RunFor(2s);
            EXPECT_TRUE(run.form->IsLoaded()) << "a refused password keeps the show";
            answer = true;
            PressEnter(run);
            EXPECT_EQ(asked, 2);
            run.engine.scheduler.RunFor(10ms);
            EXPECT_FALSE(run.form->IsLoaded()) << "the right password ends it";
        }
    }
}

TEST_F(LockedShow, ARequestFromOutsideEndsItAfterAFault) {
    ShowRun run;
    RequirePassword();
    Damaged(run, "a.bmp");
    run.Start();
    // Start alone carries the show as far as the message.
    ASSERT_TRUE(MessageShown(run, "Can not display "));
    EXPECT_TRUE(run.form->IsLoaded());
    // EndRun ends the locked show without asking for the password.
    run.form->EndRun();
    run.engine.scheduler.RunFor(10ms);
    EXPECT_FALSE(run.form->IsLoaded());
}

TEST_F(LockedShow, AWindowManagersCloseAsksThePassword) {
    ShowRun run;
    RequirePassword();
    Picture(run, "a.bmp");
    int asked = 0;
    run.Start([&](show::Form1& form) {
        form.ExitRules().AskPassword = [&](QWidget*) {
            ++asked;
            return false;
        };
    });
    // close() returns false because the refused password turns the close down.
    EXPECT_FALSE(run.form->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(run.form->IsLoaded());
}

// Where the desktop lets no program lock the screen, a show that asks for a password does not start
// and says why; one without a password runs there.
TEST_F(LockedShow, OnAWaylandDesktopALockedShowDoesNotStartAndSaysWhy) {
    // Either variable on its own marks the session as Wayland.
    const std::pair<const char*, const char*> sessions[] = {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}};
    for (const auto& [variable, value] : sessions) {
        for (const bool locked : {false, true}) {
            SCOPED_TRACE(std::string(variable) + (locked ? ", locked" : ", open"));
            // Both variables are cleared first, so a value left in the test's own environment
            // cannot count as a Wayland session.
            const testsupport::WithoutVariables elsewhere({"WAYLAND_DISPLAY", "XDG_SESSION_TYPE"});
            const testsupport::ScopedVariable wayland(variable, value);
            ShowRun run;
            if (locked) RequirePassword();
            Picture(run, "a.bmp");
            run.Start();
            run.engine.scheduler.RunFor(10ms);
            // An open show runs on Wayland; a locked one does not start and gives the message
            // below instead.
            EXPECT_EQ(run.form->IsLoaded(), !locked);
            EXPECT_EQ(MessageShown(run, "This desktop lets no other program lock the screen"), locked);
        }
    }
}

}  // namespace
