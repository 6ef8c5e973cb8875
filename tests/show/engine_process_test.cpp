#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <csignal>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RunEngine;

// The engine started as the system starts it, with its Windows folder in a fresh place and a
// recorder in place of the desktop's opener.
class EngineProcess : public ::testing::Test {
protected:
    std::string Opened() const { return opener.Opened(); }

    // A configuration window (or the show's message box) keeps the engine running until it is
    // ended from outside.
    void ExpectConfigurationStaysUntilEnded(const std::vector<std::string>& arguments) {
        std::optional<testsupport::RunningEngine> configuration = testsupport::StartEngine(arguments);
        ASSERT_TRUE(configuration);
        int status = -1;
        EXPECT_FALSE(testsupport::WaitForEnd(*configuration, 1500ms, status)) << "the window stays until it is closed";
        kill(configuration->Pid(), SIGTERM);
        ASSERT_TRUE(testsupport::WaitForEnd(*configuration, 10s, status));
        EXPECT_EQ(status, 0);
    }

    testsupport::TempFolder temp;
    testsupport::OpenerRecorder opener{temp};
};

TEST_F(EngineProcess, PreviewEndsAtOnceAndTouchesNoFile) {
    for (const auto& arguments : {std::vector<std::string>{"/p"}, {"/P", "1234"}, {"/p:99"}}) {
        EXPECT_EQ(RunEngine(arguments), 0);
        EXPECT_FALSE(fs::exists(temp.WindowsFolder())) << arguments[0];
    }
}

TEST_F(EngineProcess, OpenAddressOpensOnlyWebAddressesAndTouchesNoFile) {
    EXPECT_EQ(RunEngine({"/3w", "file:///etc/passwd"}), 0);
    EXPECT_EQ(RunEngine({"/3w", "--help"}), 0);
    EXPECT_EQ(RunEngine({"/3W", "HTTPS://Example.org/Pics?a=1&b=$(id)"}), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), "HTTPS://Example.org/Pics?a=1&b=$(id)\n");
    EXPECT_FALSE(fs::exists(temp.WindowsFolder()));
}

TEST_F(EngineProcess, ConfigurationKeepsTheSettingsDialogOpenAndEndedFromOutsideWritesNothing) {
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nDelayOption= 9\n");
    const std::string before = temp.Read("windows/GLOWMAR.INI");
    ExpectConfigurationStaysUntilEnded({"/c:1234"});
    EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"), before);
}

TEST_F(EngineProcess, WithAProjectorFileConfigurationIsTheAboutWindow) {
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nFlashFileName=/opt/show/projector\n");
    ExpectConfigurationStaysUntilEnded({"/c"});
}

TEST_F(EngineProcess, ASecondInstanceEndsAtOnceInEveryMode) {
    std::optional<testsupport::RunningEngine> first = testsupport::StartEngine({"/s"});
    ASSERT_TRUE(first);
    // The first engine has claimed its place once it reads its settings, which makes the folder.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::exists(temp.WindowsFolder()); }));
    for (const auto& arguments : {std::vector<std::string>{"/s"}, {"/3w", "https://example.org"}, {"/c"}})
        EXPECT_EQ(RunEngine(arguments, 10s), 0) << arguments[0];
    EXPECT_TRUE(first->Running());
    first->Terminate();
    EXPECT_EQ(Opened(), "") << "the second engine did nothing";
}

TEST_F(EngineProcess, ATerminationRequestEndsTheShowTheWayInputDoes) {
    // An empty folder: the show waits in its message box when the request comes.
    std::optional<testsupport::RunningEngine> show = testsupport::StartEngine({"/s"});
    ASSERT_TRUE(show);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return fs::exists(temp.WindowsFolder()); }));
    kill(show->Pid(), SIGTERM);
    int status = -1;
    ASSERT_TRUE(testsupport::WaitForEnd(*show, 10s, status));
    EXPECT_EQ(status, 0) << "ended by its own unload, not by the signal";
}

// Files far beyond any settings file, record or store: refused, never read whole, and neither
// mode aborts or stops answering a termination request.
TEST_F(EngineProcess, HugeSettingsRecordsAndStoresAreRefusedAndNothingAborts) {
    // (The user record and the registry store, which say so in a window, have their own tests.)
    for (const char* name : {"windows/GLOWMAR.INI", "windows/scrsave.pwd"}) {
        temp.Write(name, "[GLOWMAR]\n");
        fs::resize_file(temp.File(name), 40ull << 30);
    }
    ExpectConfigurationStaysUntilEnded({"/c"});
    ExpectConfigurationStaysUntilEnded({"/s"});  // the show waits in its message box
    EXPECT_EQ(fs::file_size(temp.File("windows/GLOWMAR.INI")), 40ull << 30);
}

}  // namespace
