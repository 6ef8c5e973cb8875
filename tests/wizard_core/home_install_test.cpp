/*
 * Tests InstallHome. It copies the support folder into base/files and that folder's base subfolder
 * into base itself. It then records the home folder and the listed support files' count, total
 * size, names and sizes in the settings file in the temp Windows folder. Key reads one key from
 * that file's section. The cases cover listing, a rerun without support files, a full disk that
 * must change nothing, an oversized settings file, bare CR line endings and a base path that is a
 * file.
 */
#include "saverlib/profile_keys.h"
#include "tests/support/disk_drive.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/home_install.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class HomeInstallTest : public ::testing::Test {
protected:
    bool Install(wizard::HomeInstallation& installed) {
        // TempFolder only points at the windows subfolder, so it is made here before each install.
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
    // Listed: the .cab of 20 bytes, the .tx_ of 1 and the .ex_ of 100. That makes 3 files and 20 +
    // 1 + 100 = 121 bytes, numbered in name order.
    EXPECT_EQ(Key("FILECOUNT"), "3");
    EXPECT_EQ(Key("FILESIZE"), "121");
    EXPECT_EQ(Key("SUPFILE1"), "glowmar3.cab");
    EXPECT_EQ(Key("SUPFILE2"), "readxxp.tx_");
    EXPECT_EQ(Key("SUPFILE3"), "setxx.ex_");
    EXPECT_EQ(Key("SUPSIZE1"), "20");
    EXPECT_EQ(Key("SUPSIZE3"), "100");
    // Taken by name by the build, so present but not listed.
    EXPECT_EQ(temp.Read("base/files/blank.cab"), std::string(7, 'b'));
    EXPECT_TRUE(std::filesystem::exists(home + "autorxx.in_"));
    // The support folder's base subfolder lands in base, not inside the home folder.
    EXPECT_EQ(temp.Read("base/ssicon.ico"), "icon");
    EXPECT_FALSE(std::filesystem::exists(home + "base"));
}

TEST_F(HomeInstallTest, WorksWithoutSupportFilesAndKeepsTheProject) {
    temp.Write("support/one.txt", "1");
    temp.Write("support/two.txt", "2");
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;
    // A project file written into the home folder must survive the next install.
    temp.Write("base/files/GLOWMAR.lir", "record");
    std::filesystem::remove_all(temp.File("support"));

    ASSERT_TRUE(Install(installed)) << error;
    EXPECT_EQ(Key("FILECOUNT"), "0");
    EXPECT_EQ(Key("FILESIZE"), "0");
    // SUPFILE and SUPSIZE keys from the earlier run are cleared, not left beside a count of 0.
    EXPECT_EQ(Key("SUPFILE1"), "");  // the earlier list is gone
    EXPECT_EQ(Key("SUPFILE2"), "");
    EXPECT_EQ(Key("SUPSIZE1"), "");
    EXPECT_EQ(temp.Read("base/files/GLOWMAR.lir"), "record");
}

TEST_F(HomeInstallTest, ARunThatFindsTheDiskFullLeavesTheEarlierInstallationAsItWas) {
    temp.Write("support/setxx.ex_", std::string(100, 'o'));
    temp.Write("support/base/ssicon.ico", "old icon");
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;
    // Saved so the failed run below can be shown to leave the settings byte for byte.
    const std::string settingsBefore = temp.Read("windows/pelmora.ini");

    temp.Write("support/glowmar3.cab", std::string(300, 'c'));
    temp.Write("support/setxx.ex_", std::string(500, 'n'));
    temp.Write("support/base/ssicon.ico", "new icon");
    // The earlier 108 bytes and 600 free: the new 808 bytes do not fit beside them.
    const testsupport::ScopedVariable quota("FOLDER_QUOTAS", "708:" + temp.File("base"));
    // The earlier files take 100 + 8 bytes of the 708 allowed, leaving 600. The new files need 300
    // + 500 + 8 = 808, so the run must fail before replacing anything.
    EXPECT_FALSE(Install(installed));
    EXPECT_NE(error.find("is full"), std::string::npos) << error;
    EXPECT_NE(error.find("808 bytes"), std::string::npos) << error;
    EXPECT_NE(error.find("600 bytes are free"), std::string::npos) << error;
    EXPECT_EQ(temp.Read("base/files/setxx.ex_"), std::string(100, 'o'));
    EXPECT_EQ(temp.Read("base/ssicon.ico"), "old icon");
    EXPECT_FALSE(std::filesystem::exists(temp.File("base/files/glowmar3.cab")));
    EXPECT_EQ(temp.Read("windows/pelmora.ini"), settingsBefore);
    // No file whose name contains .install may remain anywhere under base after the failure.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.File("base")))
        EXPECT_EQ(entry.path().filename().string().find(".install"), std::string::npos) << entry.path();
}

TEST_F(HomeInstallTest, ASettingsFileTooLargeToReadIsSetAsideAndAFreshOneWritten) {
    temp.Write("support/setxx.ex_", "s");
    temp.Write("windows/pelmora.ini", "[pelmora]\r\nkept=1\r\n");
    // One byte past 8 MiB (8,388,608 + 1). The file is moved aside to .bak whole, and the fresh
    // file lacks its kept key.
    std::filesystem::resize_file(temp.File("windows/pelmora.ini"), (8 << 20) + 1);
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;
    EXPECT_EQ(installed.settingsKeptAs, temp.File("windows/pelmora.ini.bak"));
    EXPECT_EQ(std::filesystem::file_size(installed.settingsKeptAs), (8u << 20) + 1);
    EXPECT_EQ(Key("home_dir"), temp.File("base/files/"));
    EXPECT_EQ(Key("kept"), "");
}

TEST_F(HomeInstallTest, ASettingsFileWithBareCrLinesIsUpdatedInItsOwnSection) {
    // Lines end in CR alone. The key must be updated inside the existing section, so no second
    // section header appears after the first byte.
    temp.Write("windows/pelmora.ini", "[pelmora]\rSeOption=7\rhome_dir=/old/files/\r");
    wizard::HomeInstallation installed;
    ASSERT_TRUE(Install(installed)) << error;
    const std::string text = temp.Read("windows/pelmora.ini");
    EXPECT_EQ(text.find("[pelmora]", 1), std::string::npos) << text;
    EXPECT_EQ(Key("SeOption"), "7");
    EXPECT_EQ(Key("home_dir"), temp.File("base/files/"));
}

TEST_F(HomeInstallTest, AFolderThatCannotBeMadeIsAFault) {
    // A plain file sits where the base folder must be made, so the install fails with an error
    // that names base.
    temp.Write("base", "a file where the base folder should be");
    wizard::HomeInstallation installed;
    EXPECT_FALSE(Install(installed));
    EXPECT_NE(error.find("base"), std::string::npos);
}

}  // namespace
