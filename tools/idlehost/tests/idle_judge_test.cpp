/*
 * Checks two pure pieces of the idle host: JudgeIdle, which turns the saver settings, the server's
 * idle state, the time since the last show ended and the current holds into a verdict, and
 * HeldOffTeller, which keeps state across looks so that a hold is said once per time-out. Both
 * tests are tables: each row is traced by its text, so a failing row names itself, and the judge
 * rows compare all four verdict fields while the teller rows replay a sequence of looks against a
 * fresh teller.
 */
#include "tools/idlehost/idle_judge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace idlehost {
namespace {

using namespace std::chrono_literals;

// One row of the judge table; the expected verdict reads as {startShow, lookAgainIn, heldOffBy,
// lookAgainAtIdle}.
struct JudgeCase {
    const char* what;
    SaverSettings settings;
    ServerIdle server;
    // Time since a show ended; the count toward the time-out starts from the smaller of this and
    // the server's idle time, so 10 s idle with a show 3 s gone leaves 7 s to go.
    Milliseconds sinceShowEnded;
    IdleVerdict expected;
    // Left empty for most rows; the rows that need them set only .inhibited or
    // .serverKeepsTheTime.
    HoldOffs holdOffs = {};
};

TEST(IdleJudge, AShowStartsOnceTheDesktopHasBeenIdleForTheTimeOutUnlessItIsHeldOff) {
    const SaverSettings on{true, 10s, "/w/glowmar"};
    const SaverSettings off{false, 10s, "/w/glowmar"};
    // The largest value, so the time since a show ended never shortens the count in rows that use
    // it.
    const Milliseconds never = Milliseconds::max();
    // In both due and early the last two values add up to 600'000 ms, the server's own time-out in
    // these rows; only the idle time differs, 10 s against 4 s.
    const ServerIdle due{ServerSaver::Off, 10'000ms, 590'000ms};
    const ServerIdle early{ServerSaver::Off, 4'000ms, 596'000ms};
    // Disabled with nothing left of the server's own time: the state the rows for the saver
    // switched off build on.
    const ServerIdle switchedOff{ServerSaver::Disabled, 50'000ms, 0ms};
    using enum HeldOff;
    // The hold is named once the time-out has come; where no timer of the host's runs while it
    // lasts, the server's alarm at the time-out brings the next look.
    const std::vector<JudgeCase> cases = {
        {"idle for the time-out", on, due, never, {true, {}}},
        {"idle beyond it, the server's saver on", on, {ServerSaver::On, 700'000ms, 0ms}, never, {true, {}}},
        {"input 4 s ago: six seconds to go", on, early, never, {false, 6'000ms}},
        {"a show ended 3 s ago: the count starts again", on, due, 3'000ms, {false, 7'000ms}},
        {"the server's saver switched off", on, switchedOff, never, {false, 10'000ms, ServerSaverSwitchedOff}},
        {"switched off, input 4 s ago: not yet said", on, {ServerSaver::Disabled, 4'000ms, 0ms}, never, {false, 10'000ms}},
        {"switched off, a show ended 3 s ago: not yet said", on, switchedOff, 3'000ms, {false, 10'000ms}},
        {"its time has come and it stays off: suspended", on, {ServerSaver::Off, 600'000ms, 0ms}, never,
         {false, 10'000ms, ServerSaverSuspended}},
        {"ScreenSaveActive 0", off, due, never, {false, {}, ScreenSaveActiveOff, 10'000ms}},
        {"ScreenSaveActive 0, input 4 s ago: not yet said", off, early, never, {false, {}, {}, 10'000ms}},
        {"ScreenSaveActive 0, a show ended 3 s ago: the host looks again at the time-out", off, due, 3'000ms,
         {false, 7'000ms, {}, 10'000ms}},
        {"ScreenSaveActive 0 and the server's saver switched off: the setting is named", off, switchedOff, never,
         {false, {}, ScreenSaveActiveOff, 10'000ms}},
        {"ScreenSaveActive 0, no time-out: nothing to hold off", {false, 0s, "/w/glowmar"}, due, never, {false, {}}},
        {"no time-out", {true, 0s, "/w/glowmar"}, due, never, {false, {}}},
        {"no saver", {true, 10s, ""}, due, never, {false, {}}},
        {"ScreenSaveActive 0, no saver: nothing to hold off", {false, 10s, ""}, due, never, {false, {}}},
        {"the server's own saver on before the time-out", on, {ServerSaver::On, 6'000ms, 0ms}, never, {false, 4'000ms}},
        {"its time come long before ours: suspended at any time-out", {true, 900s, "/w/glowmar"},
         {ServerSaver::Off, 700'000ms, 0ms}, never, {false, 200'000ms}},
        {"inhibited on the session bus", on, due, never, {false, {}, Inhibited, 10'000ms}, {.inhibited = true}},
        {"inhibited, the server's saver on", on, {ServerSaver::On, 700'000ms, 0ms}, never, {false, {}, Inhibited, 10'000ms},
         {.inhibited = true}},
        {"inhibited, input 4 s ago: not yet said", on, early, never, {false, {}, {}, 10'000ms}, {.inhibited = true}},
        {"inhibited, a show ended 3 s ago: the host looks again at the time-out", on, due, 3'000ms,
         {false, 7'000ms, {}, 10'000ms}, {.inhibited = true}},
        // The host suspends the server's saver itself while a program inhibits.
        {"inhibited and so suspended: the inhibit is named", on, {ServerSaver::Off, 600'000ms, 0ms}, never,
         {false, {}, Inhibited, 10'000ms}, {.inhibited = true}},
        {"inhibited and the server's saver switched off: the inhibit is named", on, switchedOff, never,
         {false, {}, Inhibited, 10'000ms}, {.inhibited = true}},
        {"a time-out beyond the server's, whose saver the host switched off", {true, 40'000s, "/w/glowmar"},
         {ServerSaver::Disabled, 40'000'000ms, 0ms}, never, {true, {}}, {.serverKeepsTheTime = false}},
        {"a time-out beyond the server's, not yet reached", {true, 40'000s, "/w/glowmar"},
         {ServerSaver::Disabled, 39'000'000ms, 0ms}, never, {false, 1'000'000ms}, {.serverKeepsTheTime = false}},
    };
    // A failure inside the loop carries the row's text, since every row runs in the one test.
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const IdleVerdict verdict = JudgeIdle(c.settings, c.server, c.sinceShowEnded, c.holdOffs);
        EXPECT_EQ(verdict.startShow, c.expected.startShow);
        EXPECT_EQ(verdict.lookAgainIn, c.expected.lookAgainIn);
        EXPECT_EQ(verdict.heldOffBy, c.expected.heldOffBy);
        EXPECT_EQ(verdict.lookAgainAtIdle, c.expected.lookAgainAtIdle);
    }
}

// Looks as the host makes them (at each wake-up, with or without the server's alarm at the time-out),
// and what it says at each.
TEST(HeldOffTeller, AHoldIsSaidOnceForEachTimeTheTimeOutComesWhileItLasts) {
    using enum HeldOff;
    // One wake-up: the hold the judge named (if any), whether the server's alarm caused it, and
    // what the teller is expected to return.
    struct Look {
        std::optional<HeldOff> heldOff;
        bool alarm;
        std::optional<HeldOff> said;
    };
    struct TellerCase {
        const char* what;
        std::vector<Look> looks;
    };
    const std::vector<TellerCase> cases = {
        {"said at the time-out, not again at each look while idle",
         {{{}, false, {}}, {ServerSaverSwitchedOff, false, ServerSaverSwitchedOff}, {ServerSaverSwitchedOff, false, {}},
          {ServerSaverSwitchedOff, false, {}}}},
        {"input, seen short of the time-out, begins a new time",
         {{ServerSaverSuspended, false, ServerSaverSuspended}, {{}, false, {}}, {ServerSaverSuspended, false, ServerSaverSuspended},
          {ServerSaverSuspended, false, {}}}},
        {"the server's alarm begins a new time where the host saw no input",
         {{Inhibited, true, Inhibited}, {Inhibited, false, {}}, {Inhibited, true, Inhibited}}},
        {"another hold while idle is said", {{ScreenSaveActiveOff, true, ScreenSaveActiveOff}, {Inhibited, false, Inhibited}}},
        {"a show between: the next time-out is said", {{ServerSaverSwitchedOff, false, ServerSaverSwitchedOff}, {{}, false, {}},
                                                       {ServerSaverSwitchedOff, false, ServerSaverSwitchedOff}}},
        {"the alarm with no hold says nothing", {{{}, true, {}}}},
    };
    // A new teller per row, so no row sees what an earlier one said.
    for (const TellerCase& c : cases) {
        SCOPED_TRACE(c.what);
        HeldOffTeller teller;
        for (std::size_t i = 0; i < c.looks.size(); ++i) {
            // Numbered from 1, so the failing look within the row can be found.
            SCOPED_TRACE("look " + std::to_string(i + 1));
            // The teller's result depends on the looks before it: in the first row the second look
            // returns the hold and the later looks with the same hold return nothing.
            EXPECT_EQ(teller.Look(c.looks[i].heldOff, c.looks[i].alarm), c.looks[i].said);
        }
    }
}

}  // namespace
}  // namespace idlehost
