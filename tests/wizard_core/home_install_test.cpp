#include "saverlib/profile_keys.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/home_install.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class HomeInstallTest : public ::testing::Test {
protected:
    bool Install(wizard::HomeInstallation& installed) {
        std::filesystem::create_directories(temp.WindowsFolder());
        return wizard::InstallHome(temp.File("base"), temp.File("support"), temp.WindowsFolder() + "/", installed, error);
    }
    std::string Key(const std::string& key) const {
        return saver::ReadKeyText(temp.WindowsFolder() + "/pelmora.ini", "pelmora", key);
    }

    testsupport::TempFolder temp;
    std::string error;
};

TEST_F(HomeInstallTest, ListsTheSupportFilesWithTheirTrueCountAndSize) {
    temp.Write("support/setxx.ex_", std::string(100, 's'));
    temp.Write("support/glowmar3.cab", std::string(20, 'c'));
    temp.Write("support/blank.cab", std::string(7, 'b'));
    temp.Write("support/autorxx.in_", "[autorun]");
    temp.Write("support/readxxp.tx_", "p");
    temp.Write("support/base/ssicon.ico", "icon");
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;

    const std::string home = temp.File("base/files/");
    EXPECT_EQ(installed.homeFolder, home);
    EXPECT_EQ(Key("home_dir"), home);
    EXPECT_EQ(Key("FILECOUNT"), "3");
    EXPECT_EQ(Key("FILESIZE"), "121");
    EXPECT_EQ(Key("SUPFILE1"), "glowmar3.cab");
    EXPECT_EQ(Key("SUPFILE2"), "readxxp.tx_");
    EXPECT_EQ(Key("SUPFILE3"), "setxx.ex_");
    // Taken by name by the build, so present but not listed.
    EXPECT_EQ(temp.Read("base/files/blank.cab"), std::string(7, 'b'));
    EXPECT_TRUE(std::filesystem::exists(home + "autorxx.in_"));
    EXPECT_EQ(temp.Read("base/ssicon.ico"), "icon");
    EXPECT_FALSE(std::filesystem::exists(home + "base"));
}

TEST_F(HomeInstallTest, WorksWithoutSupportFilesAndKeepsTheProject) {
    temp.Write("support/one.txt", "1");
    temp.Write("support/two.txt", "2");
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;
    temp.Write("base/files/GLOWMAR.lir", "record");
    std::filesystem::remove_all(temp.File("support"));

    ASSERT_TRUE(Install(installed)) << error;
    EXPECT_EQ(Key("FILECOUNT"), "0");
    EXPECT_EQ(Key("FILESIZE"), "0");
    EXPECT_EQ(Key("SUPFILE1"), "");  // the earlier list is gone
    EXPECT_EQ(Key("SUPFILE2"), "");
    EXPECT_EQ(temp.Read("base/files/GLOWMAR.lir"), "record");
}

TEST_F(HomeInstallTest, AFolderThatCannotBeMadeIsAFault) {
    temp.Write("base", "a file where the base folder should be");
    wizard::HomeInstallation installed;
    EXPECT_FALSE(Install(installed));
    EXPECT_NE(error.find("base"), std::string::npos);
}

}  // namespace
