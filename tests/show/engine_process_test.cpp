#include "tests/support/engine_run.h"
#include "tests/support/no_desktop.h"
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

// The modes that open no window need no display; the others say they cannot open one.
TEST_F(EngineProcess, WithoutADisplayPreviewAndOpenAddressRunAndWindowModesEndWithOneLine) {
    const testsupport::WithoutVariables noDisplay({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    const std::string errors = temp.File("errors.txt");
    EXPECT_EQ(RunEngine({"/p"}, 20s, errors), 0);
    EXPECT_EQ(temp.Read("errors.txt"), "");
    EXPECT_EQ(RunEngine({"/3w", "https://example.org/pics"}, 20s, errors), 0);
    EXPECT_EQ(temp.Read("errors.txt"), "");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), "https://example.org/pics\n");

    for (const auto& arguments : {std::vector<std::string>{"/s"}, {}, {"/c"}, {"/c:1234"}, {"/a"}}) {
        const std::string mode = arguments.empty() ? "(none)" : arguments[0];
        EXPECT_EQ(RunEngine(arguments, 20s, errors), 1) << mode;
        EXPECT_EQ(temp.Read("errors.txt"), "glowmar: cannot open the display (DISPLAY is not set)\n") << mode;
    }
}

}  // namespace
