#include "platform/desktop/shell_open.h"
#include "tests/support/engine_run.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A stand-in opener first in PATH: each run appends its folder and its arguments, one per line,
// and an end mark to a log.
class ShellOpen : public ::testing::Test {
protected:
    ShellOpen() : savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        temp.Write("bin/xdg-open", "#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$@\"; echo '<end>'; } >> '" + temp.File("log") + "'\n");
        fs::permissions(temp.File("bin/xdg-open"), fs::perms::owner_all);
        setenv("PATH", (temp.File("bin") + ":" + savedPath_).c_str(), 1);
    }
    ~ShellOpen() override { setenv("PATH", savedPath_.c_str(), 1); }

    // The log once the opener has run as many times as given (it runs detached).
    std::string LogAfterRuns(int runs) const {
        const auto endMarks = [&] {
            const std::string log = temp.Read("log");
            int count = 0;
            for (std::size_t at = log.find("<end>\n"); at != std::string::npos; at = log.find("<end>\n", at + 1)) ++count;
            return count;
        };
        testsupport::WaitUntil([&] { return endMarks() >= runs; }, 5s);
        return temp.Read("log");
    }

    testsupport::TempFolder temp;

private:
    std::string savedPath_;
};

TEST_F(ShellOpen, TargetReachesTheOpenerAsItsOneArgumentInTheWorkingFolder) {
    fs::create_directory(temp.File("home"));
    const std::string target = "https://example.org/a b?x=1&y=$(id)";
    ASSERT_TRUE(platform::ShellOpen(target, temp.File("home")));
    EXPECT_EQ(LogAfterRuns(1), fs::canonical(temp.File("home")).string() + "\n" + target + "\n<end>\n");
}

TEST_F(ShellOpen, EmptyTargetOrOneThatLooksLikeAnOptionStartsNothing) {
    for (const char* target : {"", "-x", "--help"}) EXPECT_FALSE(platform::ShellOpen(target)) << target;
    // A target that does start: had a refused one started too, the log would show its run.
    ASSERT_TRUE(platform::ShellOpen("file-x", temp.Path()));
    EXPECT_EQ(LogAfterRuns(1), fs::canonical(temp.Path()).string() + "\nfile-x\n<end>\n");
}

TEST_F(ShellOpen, NoOpenerInPathIsReported) {
    setenv("PATH", temp.File("nothing-here").c_str(), 1);
    EXPECT_FALSE(platform::ShellOpen("https://example.org/"));
}

}  // namespace
