/*
 * Starts real child processes through StartProcess, StartDetachedProcess and RunProcess, and
 * checks both what each child sees and what its handle reports. A ChildProcess is queried through
 * Running, Wait, Pid and Terminate. Wait may be called again after the child is reaped and gives
 * the same status, and Terminate on an ended child sends nothing. A program that cannot start
 * shows as an empty optional, a false result or a false started flag, never as a status. Tests
 * that change this process's signal state or environment restore it right after the one call they
 * measure.
 */
#include "platform/runtime/process.h"
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <pthread.h>

namespace {

namespace fs = std::filesystem;
using platform::StartProcess;

// Gives -100 when the child never starts, a value none of these tests expects from Wait, so a
// failed start cannot pass for an exit status.
int RunToEnd(const std::vector<std::string>& argv, const std::string& workingFolder = {}) {
    std::optional<platform::ChildProcess> child = StartProcess(argv, workingFolder);
    if (!child) return -100;
    return child->Wait();
}

// The signals 1 to 31 in a signal set of /proc/<pid>/status ("SigBlk", "SigIgn"). The signals
// above are glibc's own, which it keeps ignored in every child.
unsigned long StandardSignals(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stoul(line.substr(field.size() + 1), nullptr, 16) & 0x7fffffffUL;
    // Throwing makes a missing field fail the test instead of reading as an empty set.
    throw std::runtime_error("no " + field + " in the status of the child");
}

TEST(Process, WaitGivesTheExitStatusOrMinusOneForASignal) {
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "exit 0"}, 0},  // found in PATH
        {{"/bin/sh", "-c", "kill -KILL $$"}, -1},
    };
    for (const auto& [argv, status] : cases) {
        std::optional<platform::ChildProcess> child = StartProcess(argv);
        ASSERT_TRUE(child) << argv[2];
        EXPECT_EQ(child->Wait(), status) << argv[2];
        EXPECT_FALSE(child->Running());
        EXPECT_EQ(child->Wait(), status) << "a reaped child keeps its status";
    }
}

TEST(Process, AProgramThatCannotStartGivesNothing) {
    testsupport::TempFolder temp;
    // The cases are: no argv at all, an empty program name, a name not found in PATH, an absolute
    // path to nothing, and a valid program with a working folder that does not exist.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{""}, ""},
        {{"no-such-program-here"}, ""},
        {{temp.File("missing")}, ""},
        {{"/bin/sh", "-c", "exit 0"}, temp.File("no-such-folder")},
    };
    for (const auto& [argv, folder] : cases)
        EXPECT_FALSE(StartProcess(argv, folder)) << (argv.empty() ? "(no argv)" : argv[0]) << " in " << folder;
}

TEST(Process, ChildRunsInTheWorkingFolderGiven) {
    testsupport::TempFolder temp;
    fs::create_directory(temp.File("work"));
    // pwd -P prints the physical path, so the expected value goes through fs::canonical and still
    // matches when the temp folder lies behind a symlink.
    EXPECT_EQ(RunToEnd({"/bin/sh", "-c", "pwd -P > where"}, temp.File("work")), 0);
    EXPECT_EQ(temp.Read("work/where"), fs::canonical(temp.File("work")).string() + "\n");
}

TEST(Process, AnArgumentArrivesAsOneLiteralArgument) {
    testsupport::TempFolder temp;
    // The script writes its argument count and first argument into the file its second argument
    // names.
    temp.Write("echo-args", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$2\"\n");
    fs::permissions(temp.File("echo-args"), fs::perms::owner_all);
    // Every shell metacharacter here would change the count or create "made" if any shell split or
    // expanded the argument on the way in.
    const std::string argument = "a b  \"quoted\" 'single' $(touch made) `touch made` ; *";
    EXPECT_EQ(RunToEnd({temp.File("echo-args"), argument, temp.File("out")}, temp.Path()), 0);
    EXPECT_EQ(temp.Read("out"), "2\n" + argument + "\n");
    EXPECT_FALSE(fs::exists(temp.File("made")));
}

TEST(Process, ChildStartsWithNoBlockedOrIgnoredSignals) {
    sigset_t blocked, saved;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    // The parent blocks SIGUSR1 and ignores SIGUSR2 only around the spawn, and restores both right
    // after so no later test inherits them.
    pthread_sigmask(SIG_BLOCK, &blocked, &saved);
    const auto savedHandler = std::signal(SIGUSR2, SIG_IGN);
    std::optional<platform::ChildProcess> child = StartProcess({"sleep", "60"});
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    std::signal(SIGUSR2, savedHandler);

    ASSERT_TRUE(child);
    // The spawn returns once the child has run its program, so its status shows what it started with.
    EXPECT_EQ(StandardSignals(child->Pid(), "SigBlk"), 0u);
    EXPECT_EQ(StandardSignals(child->Pid(), "SigIgn"), 0u);
    // Ends the 60-second sleep so it does not outlive the test.
    child->Terminate();
}

TEST(Process, TerminateEndsTheChildAndReapsIt) {
    std::optional<platform::ChildProcess> child = StartProcess({"sleep", "60"});
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->Running());
    child->Terminate();
    EXPECT_FALSE(child->Running());
    EXPECT_EQ(child->Wait(), -1);
    // The /proc entry vanishing shows the child was reaped, not merely signalled.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(child->Pid()))) << "no zombie left";
    child->Terminate();  // an ended child is never signalled again
}

TEST(Process, TerminateKillsAChildThatIgnoresTheRequestToEnd) {
    testsupport::TempFolder temp;
    std::optional<platform::ChildProcess> child =
        StartProcess({"/bin/sh", "-c", "trap '' TERM; : > ready; exec sleep 60"}, temp.Path());
    ASSERT_TRUE(child);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::exists(temp.File("ready")); }));
    child->Terminate();
    EXPECT_FALSE(child->Running());
    EXPECT_EQ(child->Wait(), -1);
}

TEST(Process, MovedFromHandleNoLongerOwnsTheChild) {
    std::optional<platform::ChildProcess> child = StartProcess({"/bin/sh", "-c", "exit 4"});
    ASSERT_TRUE(child);
    platform::ChildProcess owner(std::move(*child));
    EXPECT_FALSE(child->Running());
    EXPECT_EQ(owner.Wait(), 4);
    EXPECT_FALSE(platform::ChildProcess(0).Running()) << "pid 0 names no child";
}

TEST(Process, DetachedChildIsReapedWhenItEnds) {
    testsupport::TempFolder temp;
    // Writing to pid.tmp and then renaming means the waiting loop never reads a half-written pid.
    ASSERT_TRUE(platform::StartDetachedProcess({"/bin/sh", "-c", "echo $$ > pid.tmp && mv pid.tmp pid"}, temp.Path()));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::exists(temp.File("pid")); }));
    const std::string proc = "/proc/" + std::to_string(std::stoi(temp.Read("pid")));
    // The detached child has no handle here, so only its /proc entry disappearing shows that
    // something reaped it.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !fs::exists(proc); }))
        << "the child stays a zombie";
    EXPECT_FALSE(platform::StartDetachedProcess({"no-such-program-here"}));
}

TEST(Process, RunProcessCollectsBothOutputsWithTheAddedEnvironment) {
    // The parent's value "old" must be overridden by the added entry, while GLOWMAR_RUN_ADDED
    // exists only in the added environment.
    setenv("GLOWMAR_RUN_REPLACED", "old", 1);
    const platform::ProcessResult result =
        platform::RunProcess({"/bin/sh", "-c", "echo out $GLOWMAR_RUN_ADDED $GLOWMAR_RUN_REPLACED; read x || echo no-input >&2; exit 5"},
                             {"GLOWMAR_RUN_ADDED=added", "GLOWMAR_RUN_REPLACED=new"}, std::chrono::seconds(20));
    unsetenv("GLOWMAR_RUN_REPLACED");
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.output, "out added new\nno-input\n");
}

TEST(Process, RunProcessEndsAChildThatOutlivesItsLimit) {
    const std::vector<std::vector<std::string>> children = {
        {"sleep", "60"},
        {"/bin/sh", "-c", "exec >&- 2>&-; exec sleep 60"},  // no output left to wait for
    };
    for (const auto& argv : children) {
        const platform::ProcessResult result = platform::RunProcess(argv, {}, std::chrono::milliseconds(200));
        EXPECT_TRUE(result.started);
        EXPECT_TRUE(result.timedOut) << argv.back();
        EXPECT_EQ(result.status, -1);
    }
    EXPECT_FALSE(platform::RunProcess({"no-such-program-here"}, {}, std::chrono::seconds(1)).started);
}

}  // namespace
