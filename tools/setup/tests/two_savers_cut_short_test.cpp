// Two savers share the engine files in the Windows folder; the setup or removal of the second one
// cut short must leave the first one whole and removable, and nothing of either behind.
#include "platform/runtime/process.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSetupAnswers = "\ny\n";  // the folder shown, and yes: replace
// A single "y" confirms the removal.
constexpr const char* kUninstallAnswer = "y\n";

// The static keeps the answer for every test in this process, so strace is probed at most once.
bool StraceWorks() {
    static const bool works = platform::RunProcess({"strace", "-o", "/dev/null", "true"}, {}, std::chrono::seconds(30)).status == 0;
    return works;
}

// Two packages for "Test Saver" and "Other Saver", each with its own folder, share one
// InstallTarget. Tree leaves out registry.ini, the desktop store that stays after a removal.
class TwoSavers {
public:
    TwoSavers()
        : first_(target_.MakePackage("first", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0))),
          second_(target_.MakePackage("second", OtherSaver("Other Saver", "~/.local/share/savers/Other Saver", 0))) {
        // Taken after both packages are made, so the package folders belong to the baseline that
        // each test compares against.
        before_ = Tree();
    }
    std::vector<std::string> Tree() const {
        std::vector<std::string> tree = target_.Tree();
        std::erase(tree, target_.Windows() + "/registry.ini");
        return tree;
    }
    const std::vector<std::string>& Before() const { return before_; }
    std::string Windows(const std::string& name) const { return target_.Windows() + "/" + name; }
    // The strace prefix comes first so that setup runs under it; an empty prefix runs setup
    // directly.
    platform::ProcessResult Setup(bool second, const std::vector<std::string>& strace = {}) const {
        std::vector<std::string> command = strace;
        command.push_back((second ? second_ : first_) + "/setup.exe");
        return RunOnTerminal(target_, command, kSetupAnswers);
    }
    platform::ProcessResult Uninstall(const std::string& saver, const std::vector<std::string>& strace = {}) const {
        std::vector<std::string> command = strace;
        command.insert(command.end(), {Windows("bins42.exe"), saver});
        return RunOnTerminal(target_, command, kUninstallAnswer);
    }

private:
    InstallTarget target_;
    std::string first_, second_;
    std::vector<std::string> before_;
};

// Builds a strace prefix: -f follows child processes, the trace goes to /dev/null, and the inject
// spec fails or kills the process at the nth call named.
std::vector<std::string> Inject(const std::string& what) { return {"strace", "-f", "-o", "/dev/null", "-e", "inject=" + what}; }

TEST(TwoSaversCutShort, AFailedSecondSetupKeepsTheEngineFilesTheFirstSaverShares) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    TwoSavers savers;
    ASSERT_EQ(savers.Setup(false).status, 0);
    // Its first rename puts its uninstaller, byte for byte the first saver's, in place.
    const platform::ProcessResult failed = savers.Setup(true, Inject("rename:error=EIO:when=1"));
    ASSERT_NE(failed.status, 0) << failed.output;
    // The second setup failed at its first rename; the engine files that both savers share must
    // still be there, so the first saver can still run and be removed.
    for (const char* shared : {"bins42.exe", "glowmar", "ssicon.xpm", "vexorin.exe"}) EXPECT_TRUE(fs::exists(savers.Windows(shared))) << shared;
    const platform::ProcessResult removed = savers.Uninstall("Test Saver");
    EXPECT_EQ(removed.status, 0) << removed.output;
    // After the first saver's removal, nothing of the second saver's failed setup remains either.
    EXPECT_EQ(savers.Tree(), savers.Before());
}

TEST(TwoSaversCutShort, ASecondRemovalCutShortAndRunAgainLeavesNothingOfEither) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    for (const char* call : {"rename", "unlink"}) {
        // Each round kills the second saver's removal at its nth rename or unlink; the loop ends
        // once n passes the last such call and the removal finishes with status 0.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string("killed at ") + call + " " + std::to_string(n));
            TwoSavers savers;
            ASSERT_EQ(savers.Setup(false).status, 0);
            ASSERT_EQ(savers.Setup(true).status, 0);
            if (savers.Uninstall("Other Saver", Inject(std::string(call) + ":signal=KILL:when=" + std::to_string(n))).status == 0) break;
            // Both removals are run again, second saver first; "Other Saver" may report that it is
            // not installed if it was killed only after its removal was complete.
            for (const char* saver : {"Other Saver", "Test Saver"}) {
                const platform::ProcessResult result = savers.Uninstall(saver);
                // Killed as it let go of its lock, the removal was whole already.
                const bool removedBefore = result.output.find(std::string(saver) + " is not installed.") != std::string::npos;
                EXPECT_TRUE(result.status == 0 || (removedBefore && std::string(saver) == "Other Saver")) << saver << "\n" << result.output;
            }
            EXPECT_EQ(savers.Tree(), savers.Before());
            // Stops at the first failing round, so later rounds add nothing to the log.
            if (testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace setuptest
