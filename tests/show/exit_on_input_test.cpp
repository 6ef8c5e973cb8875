/*
 * Tests the show's exit rules on one ExitOnInput built over a manual clock, an event scheduler and
 * show timers, with the password dialog and the stored-password check replaced by lambdas in the
 * fixture. Each test sets the shared context (QuitFlag, ScreenSaveUsePassword, settings flags) and
 * the RetakePointer member, feeds pointer moves, clicks or keys, and reads QuitFlag == -1 as the
 * end of the show. The fake dialog counts its calls, records the pointer display count while open,
 * and can run a callback from inside the dialog to simulate input or a stop arriving then. Only
 * scheduler.RunFor advances time, which drives the refusal timeout on Timer13.
 */
#include "saver/show/exit_on_input.h"

#include "platform/desktop/pointer_display.h"
#include "platform/runtime/manual_clock.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;
using show::ExitOnInput;
using show::StoredPointer;

class ExitOnInputTest : public ::testing::Test {
protected:
    ExitOnInputTest() {
        exit.AskPassword = [this](QWidget* owner) {
            EXPECT_EQ(owner, &window);
            ++asked;
            cursorCountWhileAsked = platform::CursorDisplayCount();
            if (const auto act = std::exchange(whileAsked, {})) act();
            return answer;
        };
        // Whether a password is stored decides if the dialog is asked at all; tests flip
        // passwordStored to cover both answers.
        exit.PasswordStored = [this] { return passwordStored; };
    }

    // An accepted password leaves the pointer shown for the end of the show to restore.
    ~ExitOnInputTest() override {
        while (platform::CursorDisplayCount() > cursorAtStart) platform::ShowCursor(false);
    }

    // A value of 1 is the setting that makes keys and clicks ask; the key test shows that 0 and 2
    // do not ask.
    void RequirePassword() { context.desktop.ScreenSaveUsePassword = 1; }
    // QuitFlag -1 is the stop marker the handlers set, so the tests read it as the show having
    // ended.
    bool Ended() const { return context.QuitFlag == -1; }

    // Time never moves on its own; only scheduler.RunFor advances it, so the 2 s refusal window
    // can be probed to the millisecond.
    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    show::ShowTimers timers{scheduler};
    saver::SaverContext context;
    // ExitOnInput is given this by reference, so the tests' writes reach the handlers, and the
    // handlers' reset to 0 is visible here.
    std::int16_t RetakePointer = 0;
    QWidget window;
    // Members are built in declaration order, so every object ExitOnInput is given already exists
    // when it is constructed.
    ExitOnInput exit{{context, timers, scheduler, RetakePointer, &window}};

    int asked = 0;
    bool answer = false;
    bool passwordStored = true;
    int cursorCountWhileAsked = 0;
    std::function<void()> whileAsked;
    // Taken at construction, so the destructor can hide the pointer back down to this count.
    const int cursorAtStart = platform::CursorDisplayCount();
};

// The two pointer handlers of the show, each with its own stored position.
struct PointerHandler {
    const char* name;
    // A pointer to member function, called as (exit.*move)(point) so that one loop drives either
    // handler.
    void (ExitOnInput::*move)(QPointF);
    // A pointer to the handler's own stored position, read and written as exit.*stored.
    StoredPointer ExitOnInput::*stored;
};
// Both handlers must keep the same rule, so the one case table below runs against each of them.
const PointerHandler kPointerHandlers[] = {
    {"form", &ExitOnInput::ExitOnPointerMove, &ExitOnInput::FormPointer},
    {"frame", &ExitOnInput::Picture2MouseMove, &ExitOnInput::FramePointer},
};

TEST_F(ExitOnInputTest, PointerRuleStoresFirstAndEndsOnlyOnADifferentPosition) {
    struct Case {
        const char* what;
        std::int16_t retake;
        StoredPointer stored;
        QPointF move;
        bool ends;
        StoredPointer storedAfter;
    };
    // Retake -1 means only store. A stored (0, 0) counts as nothing stored, but only when both
    // coordinates are 0. Moves are rounded before comparing: (100.4, 99.6) becomes (100, 100),
    // which is no move. (100.5, 101.5) becomes (100, 102) with half to even, so y differs and the
    // show ends. A move that ends the show leaves the stored position unchanged.
    const Case cases[] = {
        {"first move after a new picture", -1, {100, 100}, {300, 200}, false, {300, 200}},
        {"nothing stored yet", 0, {0, 0}, {300, 200}, false, {300, 200}},
        {"resting at (0, 0): a move from there is stored", 0, {0, 0}, {1, 0}, false, {1, 0}},
        {"same position", 0, {100, 100}, {100, 100}, false, {100, 100}},
        {"same after rounding", 0, {100, 100}, {100.4, 99.6}, false, {100, 100}},
        {"x differs", 0, {100, 100}, {101, 100}, true, {100, 100}},
        {"y differs", 0, {100, 100}, {100, 99}, true, {100, 100}},
        {"half rounds to even", 0, {100, 100}, {100.5, 101.5}, true, {100, 100}},
        {"one coordinate 0 is not empty", 0, {0, 5}, {3, 5}, true, {0, 5}},
    };
    for (const PointerHandler& handler : kPointerHandlers) {
        for (const Case& c : cases) {
            const std::string label = std::string(handler.name) + ": " + c.what;
            // One ExitOnInput serves every case, so the stop state and ExitPending are reset
            // before each case.
            context.QuitFlag = 0;
            exit.ExitPending = 0;
            RetakePointer = c.retake;
            exit.*handler.stored = c.stored;
            (exit.*handler.move)(c.move);
            EXPECT_EQ(Ended(), c.ends) << label;
            EXPECT_EQ((exit.*handler.stored).x, c.storedAfter.x) << label;
            EXPECT_EQ((exit.*handler.stored).y, c.storedAfter.y) << label;
            // Every move clears the retake flag, whether it was stored, ignored or ended the show.
            EXPECT_EQ(RetakePointer, 0) << label;
        }
    }
    EXPECT_EQ(asked, 0);
}

// Two new pictures in a row: the second -1 discards the position (10, 10) stored after the first.
TEST_F(ExitOnInputTest, FirstMoveAfterEachNewPictureNeverEnds) {
    RetakePointer = -1;  // a picture was shown
    exit.ExitOnPointerMove({10, 10});
    RetakePointer = -1;  // the next picture: the earlier position no longer counts
    exit.ExitOnPointerMove({500, 400});
    EXPECT_FALSE(Ended());
    exit.ExitOnPointerMove({500, 400});
    EXPECT_FALSE(Ended()) << "a pointer at rest";
    // The frame keeps its own position, separate from the form's. Its first report is only stored
    // and does not compare against (500, 400).
    exit.Picture2MouseMove({501, 400});
    EXPECT_FALSE(Ended()) << "the frame's first report is only stored";
    // The form still holds (500, 400), so 501 differs and the show ends, with ExitPending set to
    // -1.
    exit.ExitOnPointerMove({501, 400});
    EXPECT_TRUE(Ended());
    EXPECT_EQ(exit.ExitPending, -1);
}

// The password is asked only when ScreenSaveUsePassword is 1 and a password is stored; NT4Flag
// makes no difference. With answer set to true, every input ends the show, asked or not.
TEST_F(ExitOnInputTest, KeysAndClicksEndAtOnceUnlessAStoredPasswordIsRequired) {
    struct Case {
        std::int32_t usePassword;
        std::int16_t nt4;
        bool stored;
        bool asks;
    };
    // NT4_Flag -1 does not switch the password off: nothing else would ask it.
    const Case cases[] = {{0, 0, true, false},  {1, 0, true, true},  {1, -1, true, true},
                          {0, -1, true, false}, {2, 0, true, false}, {1, 0, false, false}};
    // The form's click and key, and RequestExit, which the frame uses for both clicks and keys.
    const std::pair<const char*, std::function<void()>> inputs[] = {
        {"form click", [this] { exit.ExitOnClick(); }},
        {"form key", [this] { exit.ExitOnKey(); }},
        {"frame click or key", [this] { exit.RequestExit(); }},
    };
    answer = true;
    for (const Case& c : cases) {
        for (const auto& [name, input] : inputs) {
            const std::string label = std::string(name) + " use=" + std::to_string(c.usePassword) +
                                      " nt4=" + std::to_string(c.nt4) + " stored=" + std::to_string(c.stored);
            passwordStored = c.stored;
            context.desktop.ScreenSaveUsePassword = c.usePassword;
            context.settings.NT4Flag = c.nt4;
            context.QuitFlag = 0;
            exit.ExitPending = 0;
            asked = 0;
            input();
            EXPECT_TRUE(Ended()) << label;
            EXPECT_EQ(exit.ExitPending, -1) << label;
            EXPECT_EQ(asked, c.asks ? 1 : 0) << label;
        }
    }
}

// With FlashMode -1 the form's input is dropped before any rule applies. Only the frame's moves
// count: (10, 10) is stored, and (20, 20) differs from it.
TEST_F(ExitOnInputTest, InFlashModeOnlyTheFrameEndsTheShow) {
    context.settings.FlashMode = -1;
    exit.ExitOnClick();
    exit.ExitOnKey();
    exit.ExitOnPointerMove({10, 10});
    exit.ExitOnPointerMove({20, 20});
    EXPECT_FALSE(Ended());
    EXPECT_EQ(exit.FormPointer.x, 0) << "not even stored";
    exit.Picture2MouseMove({10, 10});
    exit.Picture2MouseMove({20, 20});
    EXPECT_TRUE(Ended());
}

// The pointer count rises by one for the dialog and stays raised after acceptance. No refusal
// timer starts.
TEST_F(ExitOnInputTest, AcceptedPasswordEndsTheShowWithThePointerShown) {
    RequirePassword();
    answer = true;
    const int cursorBefore = platform::CursorDisplayCount();
    exit.ExitOnKey();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cursorCountWhileAsked, cursorBefore + 1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(platform::CursorDisplayCount(), cursorBefore + 1) << "the end of the show restores the count";
    EXPECT_FALSE(timers.Timer13.Enabled());
}

// A refusal lowers the pointer count again, keeps ExitPending at -1 and starts Timer13. Input of
// any kind is ignored until 2000 ms have passed, then ExitPending returns to 0 and the timer
// stops.
TEST_F(ExitOnInputTest, RefusedPasswordKeepsTheShowAndIgnoresInputFor2Seconds) {
    RequirePassword();
    const int cursorBefore = platform::CursorDisplayCount();
    exit.ExitOnKey();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cursorCountWhileAsked, cursorBefore + 1);
    EXPECT_FALSE(Ended());
    EXPECT_EQ(platform::CursorDisplayCount(), cursorBefore) << "the pointer hides again";
    EXPECT_EQ(exit.ExitPending, -1);
    EXPECT_TRUE(timers.Timer13.Enabled());

    scheduler.RunFor(1999ms);
    exit.ExitOnKey();
    exit.ExitOnClick();
    exit.RequestExit();
    RetakePointer = 0;
    exit.FormPointer = {10, 10};
    exit.ExitOnPointerMove({20, 20});
    EXPECT_EQ(asked, 1) << "input in the 2 s after a refusal";
    EXPECT_FALSE(Ended());

    scheduler.RunFor(1ms);
    EXPECT_EQ(exit.ExitPending, 0);
    EXPECT_FALSE(timers.Timer13.Enabled());
    scheduler.RunFor(10s);  // off: nothing more happens
    answer = true;
    // FormPointer is still (10, 10), so (30, 30) differs and the password is asked a second time.
    exit.ExitOnPointerMove({30, 30});
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Ended());
}

// A show step due at 10 ms must not run while the dialog is open, even with 100 ms of virtual time
// passing. Input during the dialog must not open another one. The overdue step runs once the
// dialog returns.
TEST_F(ExitOnInputTest, TheShowWaitsWhileTheDialogIsOpenAndInputThenOpensNoSecondOne) {
    RequirePassword();
    int showSteps = 0;
    scheduler.After(10ms, [&] { ++showSteps; });
    whileAsked = [&] {
        scheduler.RunFor(100ms);
        EXPECT_EQ(showSteps, 0) << "a show step ran during the dialog";
        exit.ExitOnKey();
        exit.RequestExit();
    };
    exit.ExitOnClick();
    EXPECT_EQ(asked, 1);
    scheduler.RunFor(0ms);
    EXPECT_EQ(showSteps, 1) << "the show goes on after the dialog";
}

// A stop set while the dialog is open survives the refusal, so QuitFlag stays -1.
TEST_F(ExitOnInputTest, StopAskedForDuringARefusedDialogStays) {
    RequirePassword();
    whileAsked = [this] { context.QuitFlag = -1; };  // e.g. a request from outside
    exit.ExitOnKey();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Ended());
}

// With the show already stopping, a key asks nothing and leaves ExitPending untouched.
TEST_F(ExitOnInputTest, NothingIsAskedOnceTheShowIsStopping) {
    RequirePassword();
    context.QuitFlag = -1;
    exit.ExitOnKey();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(exit.ExitPending, 0);
}

}  // namespace
