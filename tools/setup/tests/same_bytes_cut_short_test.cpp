// The receiver's own file may hold, byte for byte, what the package places at its name: setup
// takes no question for it but still keeps it as a backup, and a removal cut short after putting
// it back must not take it, on its next run, for the saver's.
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

TEST(SameBytesCutShort, ARemovalKilledAtEachRenameAndRunAgainLeavesTheReceiversFile) {
    if (platform::RunProcess({"strace", "-o", "/dev/null", "true"}, {}, std::chrono::seconds(30)).status != 0)
        GTEST_SKIP() << "strace cannot trace here";
    for (int n = 1;; ++n) {
        SCOPED_TRACE("killed at rename " + std::to_string(n));
        InstallTarget target;
        const std::string package = target.MakePackage("package");
        const std::string own = target.App() + "/Sunset.JPG";
        fs::create_directories(target.App());
        fs::copy_file(package + "/sunset.jpg", own);
        const std::string bytes = platform::ReadWholeFile(own).bytes;
        ASSERT_EQ(RunOnTerminal(target, {package + "/setup.exe"}, "\n").status, 0);
        const std::string uninstaller = target.Windows() + "/bins42.exe";
        const std::vector<std::string> killed = {"strace", "-f", "-o", "/dev/null", "-e", "inject=rename:signal=KILL:when=" + std::to_string(n),
                                                 uninstaller, "Test Saver"};
        if (RunOnTerminal(target, killed, "y\n").status == 0) break;
        if (fs::exists(uninstaller)) {
            const platform::ProcessResult again = RunUninstaller(target, "Test Saver", "y\n");
            EXPECT_EQ(again.status, 0) << again.output;
        }
        EXPECT_EQ(platform::ReadWholeFile(own).bytes, bytes);
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace setuptest
