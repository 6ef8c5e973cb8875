// Setup and the uninstaller stopped at each of their changes in turn, by a kill or a full disk
// (strace makes the n-th call of one system call fail): whatever is run next, the receiver keeps
// their own file with its own bytes at its own name, and nothing of the saver stays behind.
#include "platform/files/whole_file.h"
#include "platform/runtime/process.h"
#include "tools/setup/tests/package_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace setuptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReceiversBytes = "the receiver's own sunset";
constexpr const char* kSetupAnswers = "\ny\n";  // the folder shown, and yes: keep a backup and replace
constexpr const char* kUninstallAnswer = "y\n";

struct Interruption {
    const char* program;  // "setup" or "uninstall"
    const char* call;     // the system call that fails
    const char* fault;    // strace's action: a kill, or a full disk from that call on
    bool onward;
};

void PrintTo(const Interruption& how, std::ostream* out) { *out << how.program << " stopped by " << how.fault << " at " << how.call; }

std::string Name(const testing::TestParamInfo<Interruption>& info) {
    return std::string(info.param.program) + "_" + info.param.call + "_" + (info.param.onward ? "full_disk" : "kill");
}

bool StraceWorks() {
    static const bool works = platform::RunProcess({"strace", "-o", "/dev/null", "true"}, {}, std::chrono::seconds(30)).status == 0;
    return works;
}

class Receiver {
public:
    Receiver() {
        package_ = target_.MakePackage("package", OtherSaver("Test Saver", "~/.local/share/savers/Test Saver", 0));
        fs::create_directories(target_.App());
        platform::ReplaceFileAtomically(OwnFile(), kReceiversBytes, 0644);
        before_ = Tree();
    }
    std::string OwnFile() const { return target_.App() + "/Sunset.JPG"; }
    std::vector<std::string> Tree() const {
        std::vector<std::string> tree = target_.Tree();
        std::erase(tree, target_.Windows() + "/registry.ini");
        return tree;
    }
    const std::vector<std::string>& Before() const { return before_; }

    std::vector<std::string> Setup() const { return {package_ + "/setup.exe"}; }
    std::vector<std::string> Uninstall() const { return {target_.Windows() + "/bins42.exe", "Test Saver"}; }
    platform::ProcessResult Run(const std::vector<std::string>& command, const std::string& answers) const {
        return RunOnTerminal(target_, command, answers);
    }
    platform::ProcessResult RunInterrupted(const std::vector<std::string>& command, const std::string& answers,
                                           const Interruption& how, int n) const {
        std::vector<std::string> traced = {"strace", "-o", "/dev/null", "-e",
                                           std::string("inject=") + how.call + ":" + how.fault + ":when=" + std::to_string(n) + (how.onward ? "+" : "")};
        traced.insert(traced.end(), command.begin(), command.end());
        return Run(traced, answers);
    }
    void Snapshot() { fs::copy(target_.Temp().Path(), snapshot_.Path() + "/copy", fs::copy_options::recursive | fs::copy_options::copy_symlinks); }
    void Restore() const {
        fs::remove_all(target_.Temp().Path());
        fs::copy(snapshot_.Path() + "/copy", target_.Temp().Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }

private:
    InstallTarget target_;
    testsupport::TempFolder snapshot_;
    std::string package_;
    std::vector<std::string> before_;
};

class InterruptedRun : public testing::TestWithParam<Interruption> {};

// What the receiver must find after the next runs.
void ExpectNothingLost(const Receiver& receiver, const std::string& when) {
    EXPECT_EQ(platform::ReadWholeFile(receiver.OwnFile()).bytes, kReceiversBytes) << when;
    EXPECT_EQ(receiver.Tree(), receiver.Before()) << when;
}

TEST_P(InterruptedRun, TheNextRunsLeaveTheReceiversFileAndNothingOfTheSaver) {
    if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
    const Interruption& how = GetParam();
    const bool ofSetup = std::string(how.program) == "setup";
    for (int n = 1;; ++n) {
        SCOPED_TRACE("stopped at call " + std::to_string(n) + " of " + how.call);
        Receiver receiver;
        if (!ofSetup) {
            ASSERT_EQ(receiver.Run(receiver.Setup(), kSetupAnswers).status, 0);
        }
        const platform::ProcessResult stopped =
            receiver.RunInterrupted(ofSetup ? receiver.Setup() : receiver.Uninstall(), ofSetup ? kSetupAnswers : kUninstallAnswer, how, n);
        // A run the fault did not stop was the last to try: it came after the run's last such call.
        if (stopped.status == 0) break;
        receiver.Snapshot();
        // An uninstaller that removed itself had only its journal left to remove, which the next setup does.
        const bool uninstallerThere = fs::exists(receiver.Uninstall().front());

        // Then setup and the uninstaller, or the uninstaller alone (twice for a removal cut short).
        using Road = std::vector<std::vector<std::string>>;
        const Road both{receiver.Setup(), receiver.Uninstall()}, alone{receiver.Uninstall()};
        const Road firstRoad = ofSetup ? both : alone, secondRoad = ofSetup ? alone : both;
        for (const auto& road : {firstRoad, secondRoad}) {
            if (road.front() == receiver.Uninstall() && !uninstallerThere) continue;
            for (const std::vector<std::string>& command : road) {
                const bool setup = command == receiver.Setup();
                const platform::ProcessResult result = receiver.Run(command, setup ? kSetupAnswers : kUninstallAnswer);
                EXPECT_EQ(result.status, 0) << command.front() << "\n" << result.output;
            }
            ExpectNothingLost(receiver, road.size() == 2 ? "after setup and the uninstaller" : "after the uninstaller");
            receiver.Restore();
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Setup, InterruptedRun,
                         testing::Values(Interruption{"setup", "rename", "signal=KILL", false},
                                         Interruption{"setup", "unlink", "signal=KILL", false},
                                         Interruption{"setup", "write", "signal=KILL", false},
                                         Interruption{"setup", "mkdir", "signal=KILL", false},
                                         Interruption{"setup", "write", "error=ENOSPC", true},
                                         Interruption{"uninstall", "rename", "signal=KILL", false},
                                         Interruption{"uninstall", "unlink", "signal=KILL", false},
                                         Interruption{"uninstall", "write", "signal=KILL", false},
                                         Interruption{"uninstall", "write", "error=ENOSPC", true}),
                         Name);

}  // namespace
}  // namespace setuptest
