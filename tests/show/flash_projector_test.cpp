// Projector mode in virtual time, with the desktop (program start, windows, pointer, input watch)
// replaced by a recording one.
#include "saver/show/flash_projector.h"

#include "platform/desktop/pointer_display.h"
#include "saver/show/exit_on_input.h"
#include "tests/show/show_run_fixture.h"

#include <QTest>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The screen corner the recorder reports; once the projector's window is shown, the pointer is
// moved there.
constexpr QPoint kCorner{1023, 767};
// The id that findWindow returns. Tests set the window to 0 when no window should be found.
constexpr std::uint32_t kProjectorWindow = 42;

// Formats a point the way the recorder logs it, e.g. (1023, 767) becomes "1023,767".
std::string Text(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// Records what the projector mode asks of the desktop. The program it starts is a real child that
// waits, so that its end can be seen.
class RecordingDesktop {
public:
    show::ProjectorDesktop Desktop() {
        // Each callback appends to calls in order, except startProgram, which logs to started. The
        // call list therefore holds only window, pointer and hook steps.
        return {.startProgram =
                    [this](const std::vector<std::string>& argv) -> std::optional<platform::ChildProcess> {
                        started.push_back(argv);
                        // With programStarts false nothing is launched and the empty optional
                        // sends the projector down its "not started" path.
                        if (!programStarts) return std::nullopt;
                        // A real child that sleeps, so ChildGone can tell whether ending the
                        // projector terminated and reaped it.
                        std::optional<platform::ChildProcess> child = platform::StartProcess({"sleep", "60"});
                        if (child) childPid = child->Pid();
                        return child;
                    },
                .findWindow =
                    [this](const std::string& title) {
                        calls.push_back("find " + title);
                        // Returns the window value current at the call, so a test changing window
                        // between ticks decides when the window is found.
                        return window;
                    },
                .showWindow = [this](std::uint32_t w) { calls.push_back("show " + std::to_string(w)); },
                .hideWindow = [this](std::uint32_t w) { calls.push_back("hide " + std::to_string(w)); },
                .pointerPosition = [this] { return pointer; },
                .movePointer =
                    [this](QPoint p) {
                        // Stored so that pointerPosition reports the moved position and
                        // ExpectProjectorEnded can check where the pointer ended up.
                        pointer = p;
                        calls.push_back("pointer " + Text(p));
                    },
                .screenBottomRight = [] { return kCorner; },
                .startHook =
                    [this] {
                        calls.push_back("hook on");
                        // hookStarts false simulates an input watch that fails to start.
                        return hookStarts;
                    },
                .stopHook = [this] { calls.push_back("hook off"); }};
    }

    // True once the started child has ended and been reaped.
    bool ChildGone() const { return childPid > 0 && kill(childPid, 0) != 0 && errno == ESRCH; }

    // Desktop requests in the order they were made, compared whole against expected lists.
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> started;
    std::uint32_t window = kProjectorWindow;
    QPoint pointer{300, 200};
    bool programStarts = true;
    bool hookStarts = true;
    // Stays 0 until a child starts; while it is 0, ChildGone is false.
    pid_t childPid = 0;
};

// A base of its own, so that it outlives the show window that calls it.
struct WithRecordingDesktop {
    // Bases are built before, and destroyed after, the bases that follow them. The recorder
    // therefore outlives the ShowRun's form, whose callbacks capture it.
    RecordingDesktop desktop;
};

// The whole show window in projector mode; the projector file "projector" has a looping sound.
class FlashShow : public ::testing::Test, protected WithRecordingDesktop, protected testsupport::ShowRun {
protected:
    FlashShow() {
        saver::SettingsState& s = engine.saver.settings;
        s.FlashFileName = "projector";
        s.FlashMode = -1;
        // The [csound] entries give the projector file the sound tune.wav, which the first test
        // expects to see logged as a step.
        temp.Write("windows/glowmar.INI", "[csound]\nprojector=tune.wav\nFlag1_projector=1\n");
    }

    // The recorder is put in place before SetUpShow, so the projector uses it from its first call.
    // RunFor(0ms) runs whatever is due at once, which is the hook start.
    void StartFlash() {
        form = std::make_unique<show::Form1>(engine, "/s");
        form->observeStep = [this](const std::string& step) { steps.push_back(step); };
        form->Flash().desktop = desktop.Desktop();
        form->ShowPending = -1;
        form->SetUpShow();
        engine.scheduler.RunFor(0ms);
    }

    // Up to the projector's window: started at 1 s, shown at 2 s.
    void StartFlashAndBringUpTheWindow() {
        StartFlash();
        engine.scheduler.RunFor(2s);
        // PointerIgnore -1 means pointer moves are only stored for now, which lasts one second
        // after the window comes up.
        ASSERT_EQ(form->PointerIgnore, -1);
    }

    void MovePointer(int x, int y) {
        // Emits the watch's signal as the hook would. The 10 ms run then lets the queued handling
        // take place.
        emit form->InputWatch().PointerMoved(x, y);
        engine.scheduler.RunFor(10ms);
    }

    // Runs 10 ms so that a pending unload takes place before the check; each call therefore
    // advances virtual time.
    bool Ended() {
        engine.scheduler.RunFor(10ms);
        return !form->IsLoaded();
    }

    // The end as the projector mode leaves it: the watch off, the child gone, the pointer back.
    void ExpectProjectorEnded() {
        // The watch must be stopped exactly once, even if several paths lead to the end.
        EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "hook off"), 1);
        EXPECT_FALSE(form->FlashProcess);
        EXPECT_TRUE(desktop.ChildGone());
        EXPECT_EQ(desktop.pointer, QPoint(300, 200)) << "back where the show found it";
    }
};

TEST_F(FlashShow, TheFirstTickStartsTheProjectorAndTheSecondBringsUpItsWindow) {
    StartFlash();
    EXPECT_EQ(desktop.calls, std::vector<std::string>{"hook on"});
    EXPECT_EQ(form->SavedPointerPos, QPoint(300, 200));
    EXPECT_EQ(platform::CursorDisplayCount(), 0) << "the pointer is not hidden";
    EXPECT_FALSE(form->Timers().Timer3.Enabled()) << "no display timer";

    // Nothing starts before the first 1 s tick. At 1000 ms the file itself is started with no
    // arguments, PlayerStarted becomes 1 and its sound is played.
    engine.scheduler.RunFor(999ms);
    EXPECT_TRUE(desktop.started.empty());
    engine.scheduler.RunFor(1ms);
    const std::string program = engine.saver.settings.ImageDir + "projector";
    EXPECT_EQ(desktop.started, std::vector<std::vector<std::string>>{{program}}) << "the file itself, no arguments";
    EXPECT_EQ(form->PlayerStarted, 1);
    const std::vector<std::string> expectedSteps{"start " + program, "sound " + engine.saver.settings.ImageDir + "tune.wav"};
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_EQ(desktop.calls.size(), 1u) << "its window waits for the next tick";

    // Hidden as soon as its window is there, shown one second after the start.
    desktop.window = 0;
    // With no window found, the tick only searches for it.
    engine.scheduler.RunFor(show::kHideWatchInterval);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"hook on", "find Flash"}));
    desktop.window = kProjectorWindow;
    // Once the window is found it is hidden at once. One second after the start it is shown and
    // the pointer is parked in the corner; Timer14 stops and Timer15 starts.
    engine.scheduler.RunFor(show::kHideWatchInterval);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"hook on", "find Flash", "find Flash", "hide 42"}));
    engine.scheduler.RunFor(1s - 2 * show::kHideWatchInterval);
    const std::vector<std::string> expectedCalls{"hook on", "find Flash", "find Flash", "hide 42", "find Flash", "show 42",
                                                 "pointer " + Text(kCorner)};
    EXPECT_EQ(desktop.calls, expectedCalls);
    EXPECT_EQ(form->PointerIgnore, -1);
    EXPECT_FALSE(form->Timers().Timer14.Enabled());
    EXPECT_TRUE(form->Timers().Timer15.Enabled());

    // One more second ends the ignoring of pointer moves and stops Timer15. After that nothing is
    // retried or restarted.
    engine.scheduler.RunFor(1s);
    EXPECT_EQ(form->PointerIgnore, 0);
    EXPECT_FALSE(form->Timers().Timer15.Enabled());
    engine.scheduler.RunFor(10s);
    EXPECT_EQ(desktop.calls.size(), expectedCalls.size()) << "one attempt only";
    EXPECT_EQ(desktop.started.size(), 1u);
    EXPECT_TRUE(form->IsLoaded());
}

// Moves during the ignored second only store their position. Afterwards (510, 400) matches the
// position stored last and does not end the show, while 511 does.
TEST_F(FlashShow, MovesWhileIgnoredAreOnlyStoredAndTheFirstDifferentOneAfterEndsTheShow) {
    StartFlashAndBringUpTheWindow();
    MovePointer(kCorner.x(), kCorner.y());
    MovePointer(500, 400);
    MovePointer(510, 400);
    EXPECT_FALSE(Ended()) << "moves in the first second after the window came up";
    engine.scheduler.RunFor(1s);
    ASSERT_EQ(form->PointerIgnore, 0);
    MovePointer(510, 400);
    EXPECT_FALSE(Ended()) << "the position stored last";
    MovePointer(511, 400);
    EXPECT_TRUE(Ended());
    ExpectProjectorEnded();
}

// A key or button ends the show even while pointer moves are still ignored.
TEST_F(FlashShow, AKeyOrButtonAnywhereEndsTheShowAndTheProjector) {
    StartFlashAndBringUpTheWindow();
    emit form->InputWatch().KeyOrButton();
    EXPECT_TRUE(Ended()) << "also while pointer moves are ignored";
    ExpectProjectorEnded();
}

// With no program and no window the show stays black and loaded: no window is ever shown, until
// input ends it.
TEST_F(FlashShow, AProjectorThatDoesNotStartLeavesTheShowBlackUntilInput) {
    desktop.programStarts = false;
    desktop.window = 0;
    StartFlashAndBringUpTheWindow();
    EXPECT_EQ(steps.front(), "not started " + engine.saver.settings.ImageDir + "projector");
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "show 0"), 0);
    EXPECT_TRUE(form->IsLoaded());
    emit form->InputWatch().KeyOrButton();
    EXPECT_TRUE(Ended());
}

// While the watch runs, a click on the show window itself does not end the show.
TEST_F(FlashShow, TheShowWindowsOwnClickIsIgnoredWhileTheWatchRuns) {
    StartFlashAndBringUpTheWindow();
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Ended());
}

// Without a watch the show window's own click ends the show. There is no hook to stop, but the
// child is still ended.
TEST_F(FlashShow, WithoutAWatchTheShowWindowsOwnClickEndsTheShow) {
    desktop.hookStarts = false;
    StartFlashAndBringUpTheWindow();
    EXPECT_EQ(steps.front(), "no input hook");
    QTest::mouseClick(form.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Ended());
    EXPECT_EQ(std::count(desktop.calls.begin(), desktop.calls.end(), "hook off"), 0) << "nothing to stop";
    EXPECT_TRUE(desktop.ChildGone());
}

// EndRun from outside takes the same end path: hook off, child gone, pointer restored.
TEST_F(FlashShow, AShowEndedFromOutsideEndsTheProjectorToo) {
    StartFlashAndBringUpTheWindow();
    form->EndRun();
    EXPECT_TRUE(Ended());
    ExpectProjectorEnded();
}

// The password in projector mode, on the input rules and the projector alone.
class FlashPassword : public ::testing::Test {
protected:
    // An 800 by 600 window puts its middle at (400, 300). Linking the projector lets a password
    // request hide and restore its window. StartFlashShow logs "hook on" first.
    FlashPassword() {
        context.settings.FlashMode = -1;
        context.settings.FlashFileName = "projector";
        context.desktop.ScreenSaveUsePassword = 1;
        window.resize(800, 600);
        exit.Projector = &projector;
        exit.AskPassword = [this](QWidget*) {
            callsWhileAsked = desktop.calls;
            return answer;
        };
        exit.PasswordStored = [] { return true; };
        projector.StartFlashShow();
    }

    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    show::ShowTimers timers{scheduler};
    saver::SaverContext context;
    std::int16_t RetakePointer = 0, PlayerStarted = 0, PointerIgnore = 0;
    std::optional<platform::ChildProcess> FlashProcess;
    QPoint SavedPointerPos;
    QWidget window;
    RecordingDesktop desktop;
    show::FlashProjector projector{{context, timers, FlashProcess, PlayerStarted, PointerIgnore, SavedPointerPos, {}},
                                   desktop.Desktop()};
    show::ExitOnInput exit{{context, timers, scheduler, RetakePointer, &window}};
    std::vector<std::string> callsWhileAsked;
    bool answer = false;
    const int cursorAtStart = platform::CursorDisplayCount();
};

// Before the dialog opens, the pointer is moved to the middle of the show window and the projector
// window is hidden. After a refusal the pointer goes back to the corner and the window is shown
// again; the pointer count never changes. Once the 2 s have passed, an accepted password stops the
// show, and stopping the watch is the last call.
TEST_F(FlashPassword, TheProjectorWindowHidesWhileAskedAndComesBackWhenRefused) {
    exit.RequestExitOnHookInput();
    const std::vector<std::string> whileAsked{"hook on", "pointer 400,300", "find Flash", "hide 42"};
    EXPECT_EQ(callsWhileAsked, whileAsked) << "the pointer shown in the middle of the show window";
    EXPECT_EQ(context.QuitFlag, 0);
    const std::vector<std::string> after{"pointer " + Text(kCorner), "show 42"};
    EXPECT_EQ(std::vector<std::string>(desktop.calls.begin() + 4, desktop.calls.end()), after);
    EXPECT_EQ(platform::CursorDisplayCount(), cursorAtStart) << "the projector mode never counts the pointer";

    scheduler.RunFor(2s);
    answer = true;
    exit.RequestExitOnHookInput();
    EXPECT_EQ(context.QuitFlag, -1);
    EXPECT_EQ(desktop.calls.back(), "hook off");
}

// An empty image folder turns the bare name into "./projector", a path in the current folder.
// TerminateFlash then ends the child.
TEST_F(FlashPassword, ABareProjectorNameIsAPathInTheCurrentFolder) {
    context.settings.ImageDir = "";
    projector.FlashPlayerTick();
    EXPECT_EQ(desktop.started, std::vector<std::vector<std::string>>{{"./projector"}});
    projector.TerminateFlash();
    EXPECT_TRUE(desktop.ChildGone());
}

}  // namespace
