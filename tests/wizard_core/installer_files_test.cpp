#include "wizard/core/installer_files.h"

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace wizard;
using platform::MessageResult;

class InstallerFiles : public ::testing::Test {
protected:
    InstallerFiles() : home(temp.File("home")), build(temp.File("build")) {
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(build);
    }
    testsupport::TempFolder temp;
    testsupport::MessageBoxRecorder boxes;
    std::string home;
    std::string build;
};

TEST_F(InstallerFiles, CopiesOverAnExistingFileAndKeepsTheModeBits) {
    temp.Write("home/setxx.ex_", "new program");
    ::chmod((home + "/setxx.ex_").c_str(), 0755);
    temp.Write("build/setup.exe", "old");
    EXPECT_EQ(CopyInstallFile(home, build + "/", "setxx.ex_", "setup.exe"), std::optional<bool>(true));
    EXPECT_EQ(temp.Read("build/setup.exe"), "new program");
    struct stat info {};
    ASSERT_EQ(::stat((build + "/setup.exe").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(InstallerFiles, AMissingSourceIsAskedAboutUntilAbortRetryOrIgnore) {
    const std::string question =
        "Error occurred while attempting to copy file.  Could not locate file: \"" + home + "/diskno.txt\"";
    boxes.QueueAnswer(MessageResult::Abort);
    EXPECT_EQ(CopyInstallFile(home, build, "diskno.txt", "disk2.dat"), std::optional<bool>(false));
    boxes.QueueAnswer(MessageResult::Ignore);
    EXPECT_EQ(CopyInstallFile(home, build, "diskno.txt", "disk2.dat"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(build + "/disk2.dat"));
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, question);
    EXPECT_EQ(boxes.Shown()[0].title, "SETUP");
    EXPECT_EQ(boxes.Shown()[0].buttons, platform::MessageButtons::AbortRetryIgnore);
    // Retry finds the file once it has appeared.
    testsupport::MessageBoxRecorder retry;
    platform::SetMessageResponder([&](const platform::MessageRequest&) {
        temp.Write("home/diskno.txt", "disk");
        return MessageResult::Retry;
    });
    EXPECT_EQ(CopyInstallFile(home, build, "diskno.txt", "disk2.dat"), std::optional<bool>(true));
    EXPECT_EQ(temp.Read("build/disk2.dat"), "disk");
}

TEST(VersionTexts, FieldsCompareAsNumbers) {
    struct Case {
        const char* newer;
        const char* older;
        bool isNewer;
    };
    const Case cases[] = {
        {"4.0.0.10", "4.0.0.9", true}, {"4.0.0.9", "4.0.0.10", false}, {"10.0", "9.9", true},
        {"4.1", "4.1", false},         {"4.0", "4.0.0.0", false},     {"4.0.0.1", "4.0", true},
        {"4.0.x", "4.0.0", false},     {"4.0.1", "4.0.x", true},      {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNewerVersion(c.newer, c.older), c.isNewer) << c.newer << " / " << c.older;
}

TEST_F(InstallerFiles, AFolderWithAQuotaStandsForASmallMedium) {
    const std::string quota = "1000:" + build;
    ::setenv("FOLDER_QUOTAS", quota.c_str(), 1);
    temp.Write("build/a.dat", std::string(300, 'a'));
    EXPECT_EQ(GetDriveFreeBytes(build + "/"), 700);
    temp.Write("home/big.dat", std::string(800, 'b'));
    EXPECT_EQ(CopyInstallFile(home, build, "big.dat", "big.dat"), std::optional<bool>(false));
    EXPECT_FALSE(std::filesystem::exists(build + "/big.dat"));
    ::unsetenv("FOLDER_QUOTAS");
    EXPECT_GT(GetDriveFreeBytes(build + "/"), 700);
    EXPECT_EQ(GetDriveFreeBytes("relative/path"), -1);
}

}  // namespace
