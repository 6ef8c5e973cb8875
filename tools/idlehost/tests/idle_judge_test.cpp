#include "tools/idlehost/idle_judge.h"

#include <gtest/gtest.h>

#include <vector>

namespace idlehost {
namespace {

using namespace std::chrono_literals;

struct JudgeCase {
    const char* what;
    SaverSettings settings;
    ServerIdle server;
    Milliseconds sinceShowEnded;
    IdleVerdict expected;
    HoldOffs holdOffs = {};
};

TEST(IdleJudge, AShowStartsOnceTheDesktopHasBeenIdleForTheTimeOutUnlessItIsHeldOff) {
    const SaverSettings on{true, 10s, "/w/glowmar"};
    const Milliseconds never = Milliseconds::max();
    const ServerIdle due{ServerSaver::Off, 10'000ms, 590'000ms};
    const std::vector<JudgeCase> cases = {
        {"idle for the time-out", on, due, never, {true, {}}},
        {"idle beyond it, the server's saver on", on, {ServerSaver::On, 700'000ms, 0ms}, never, {true, {}}},
        {"input 4 s ago: six seconds to go", on, {ServerSaver::Off, 4'000ms, 596'000ms}, never, {false, 6'000ms}},
        {"a show ended 3 s ago: the count starts again", on, due, 3'000ms, {false, 7'000ms}},
        {"the server's saver switched off", on, {ServerSaver::Disabled, 50'000ms, 0ms}, never, {false, 10'000ms}},
        {"its time has come and it stays off: suspended", on, {ServerSaver::Off, 600'000ms, 0ms}, never, {false, 10'000ms}},
        {"ScreenSaveActive 0", {false, 10s, "/w/glowmar"}, due, never, {false, {}}},
        {"no time-out", {true, 0s, "/w/glowmar"}, due, never, {false, {}}},
        {"no saver", {true, 10s, ""}, due, never, {false, {}}},
        {"the server's own saver on before the time-out", on, {ServerSaver::On, 6'000ms, 0ms}, never, {false, 4'000ms}},
        {"its time come long before ours: suspended at any time-out", {true, 900s, "/w/glowmar"},
         {ServerSaver::Off, 700'000ms, 0ms}, never, {false, 200'000ms}},
        {"inhibited on the session bus", on, due, never, {false, {}}, {.inhibited = true}},
        {"inhibited, the server's saver on", on, {ServerSaver::On, 700'000ms, 0ms}, never, {false, {}}, {.inhibited = true}},
        {"a time-out beyond the server's, whose saver the host switched off", {true, 40'000s, "/w/glowmar"},
         {ServerSaver::Disabled, 40'000'000ms, 0ms}, never, {true, {}}, {.serverKeepsTheTime = false}},
        {"a time-out beyond the server's, not yet reached", {true, 40'000s, "/w/glowmar"},
         {ServerSaver::Disabled, 39'000'000ms, 0ms}, never, {false, 1'000'000ms}, {.serverKeepsTheTime = false}},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const IdleVerdict verdict = JudgeIdle(c.settings, c.server, c.sinceShowEnded, c.holdOffs);
        EXPECT_EQ(verdict.startShow, c.expected.startShow);
        EXPECT_EQ(verdict.lookAgainIn, c.expected.lookAgainIn);
    }
}

}  // namespace
}  // namespace idlehost
