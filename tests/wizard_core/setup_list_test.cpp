/*
 * Checks how WriteSetupList turns the setup.lst template in the build folder into the installer
 * list for one saver. It sets the [setup] title and uninstall name, then appends an icon group and
 * a section named after the saver. That section is built from the template's samp2_ss items, with
 * the first samp2_ss of each value replaced, ICon values quoted and a StartIn added. With web
 * update on it also adds the download program to [Setup1 Files]. The counter passed by reference
 * ends holding the next free File number, which AddSetupListFile uses and advances. Names that
 * cannot be a section, and failed writes, make it return false.
 */
#include "wizard/core/setup_list.h"

#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace wizard;

// The template's section and kept entries, as the support file holds them.
constexpr const char* kTemplate =
    "[setup]\r\nTitle=x\r\n"
    "[samp2_ss]\r\n"
    "ICon1=$(AppPath)/glowmar /c samp2_ss\r\n"
    "Title1=samp2_ss Settings\r\n"
    "ICon2=$(WinPath)/readme.txt\r\n"
    "Title2=Read samp2_ss samp2_ss\r\n"
    "ICon3=$(WinPath)/bins42.exe\r\n"
    "Title3=Remove samp2_ss\r\n"
    "ICon4=wsiteaddr\r\n"
    "Title4=wsite2name on the web\r\n"
    "[Setup1 Files]\r\n"
    "File1=@glowmar.scr,$(WinPath),,,01/01/01 00:00:00 PM,1,\r\n";

// Each test begins from the template and a saver named Sea Views that has a web site address and
// name.
class SetupList : public ::testing::Test {
protected:
    SetupList() : buildDir(temp.File("build/")) {
        std::filesystem::create_directories(buildDir);
        temp.Write("build/setup.lst", kTemplate);
        project.SaverName = "Sea Views";
        project.WebSiteAddress = "https://example.org/sea";
        project.WebSiteName = "Sea Views site";
    }
    std::string List() const { return temp.Read("build/setup.lst"); }

    testsupport::TempFolder temp;
    std::string buildDir;
    saver::ProjectRecord project;
    // Passed by reference to the writers, which leave the next free File number in it.
    std::int16_t SetupFileNumber = 0;
};

// The golden lists: Start-menu link off and on, web update off and on.
TEST_F(SetupList, WritesTheSaversSectionAndTheDownloadProgram) {
    struct Case {
        std::int16_t startMenuLink;
        std::int16_t intUpdateFlag;
        const char* added;
        std::int16_t nextFile;
    };
    const std::string common =
        "[setup]\r\nTitle=Sea Views\r\nAppToUninstall=Sea Views\r\n"
        "[samp2_ss]\r\n"
        "ICon1=$(AppPath)/glowmar /c samp2_ss\r\nTitle1=samp2_ss Settings\r\n"
        "ICon2=$(WinPath)/readme.txt\r\nTitle2=Read samp2_ss samp2_ss\r\n"
        "ICon3=$(WinPath)/bins42.exe\r\nTitle3=Remove samp2_ss\r\n"
        "ICon4=wsiteaddr\r\nTitle4=wsite2name on the web\r\n";
    const std::string three =
        "[IconGroups]\r\nGroup0=Sea Views\r\n"
        "[Sea Views]\r\n"
        "ICon1=\"$(AppPath)/glowmar /c Sea Views\"\r\nTitle1=Sea Views Settings\r\nStartIn1=$(WinPath)\r\n"
        "ICon2=\"$(WinPath)/readme.txt\"\r\nTitle2=Read Sea Views samp2_ss\r\nStartIn2=$(WinPath)\r\n"
        "ICon3=\"$(WinPath)/bins42.exe\"\r\nTitle3=Remove Sea Views\r\nStartIn3=$(WinPath)\r\n";
    const std::string fourth =
        "ICon4=\"https://example.org/sea\"\r\nTitle4=Sea Views site on the web\r\nStartIn4=$(WinPath)\r\n";
    // nextFile is 7 without the download program and 8 with it, even though the counter is not
    // reset between cases, so WriteSetupList sets it rather than adding to it.
    const Case cases[] = {{0, 0, "", 7}, {1, 0, "", 7}, {0, 1, "download", 8}, {1, 1, "download", 8}};
    for (const Case& c : cases) {
        temp.Write("build/setup.lst", kTemplate);
        project.StartMenuLink = c.startMenuLink;
        ASSERT_TRUE(WriteSetupList(buildDir, project, c.intUpdateFlag, SetupFileNumber));
        std::string files = "[Setup1 Files]\r\nFile1=@glowmar.scr,$(WinPath),,,01/01/01 00:00:00 PM,1,\r\n";
        // With web update on, the download program is entered as File7.
        if (c.intUpdateFlag) files += "File7=@vexorin.exe,$(WinPath),,,02/25/01 10:09:27 PM,180736,1.0.0.1\r\n";
        // New sections go to the end, in the order they were first written.
        const std::string saverSection = three + (c.startMenuLink ? fourth : "");
        EXPECT_EQ(List(), common + files + saverSection) << c.startMenuLink << c.intUpdateFlag;
        EXPECT_EQ(SetupFileNumber, c.nextFile);
    }
}

TEST_F(SetupList, AddedFilesCountOnFromTheNextNumber) {
    ASSERT_TRUE(WriteSetupList(buildDir, project, 1, SetupFileNumber));
    ASSERT_TRUE(AddSetupListFile(buildDir, "Sunset.JPG", SetupFileNumber));
    // The new entry takes the counter's 8, the folder $(AppPath), a fixed date and the size
    // 100000.
    EXPECT_EQ(ReadSetupListValue(buildDir, "Setup1 Files", "File8"), "Sunset.JPG,$(AppPath),,,01/01/01 00:00:00 PM,100000,");
    EXPECT_EQ(SetupFileNumber, 9);
}

TEST_F(SetupList, TheDesktopIconChoiceNamesTheWebSiteItem) {
    struct Case {
        std::int16_t startMenuLink, desktopLink;
        const char* desktopIcon;
    };
    // DesktopIcon names item 4, the web site item, only when both the Start-menu link and the
    // desktop link are set.
    for (const Case& c : {Case{1, 1, "4"}, Case{1, 0, ""}, Case{0, 1, ""}, Case{0, 0, ""}}) {
        temp.Write("build/setup.lst", kTemplate);
        project.StartMenuLink = c.startMenuLink;
        project.DesktopLink = c.desktopLink;
        ASSERT_TRUE(WriteSetupList(buildDir, project, 0, SetupFileNumber));
        EXPECT_EQ(ReadSetupListValue(buildDir, "setup", "DesktopIcon"), c.desktopIcon) << c.startMenuLink << c.desktopLink;
    }
}

TEST_F(SetupList, AMissingTemplateKeyGivesEmptyQuotesAndAnEmptyTitle) {
    temp.Write("build/setup.lst", "[samp2_ss]\r\nICon1=a\r\nTitle1=b\r\n");
    ASSERT_TRUE(WriteSetupList(buildDir, project, 0, SetupFileNumber));
    EXPECT_EQ(ReadSetupListValue(buildDir, "Sea Views", "ICon2"), "");  // the reader drops one pair of quotes
    // In the file itself the value is a pair of empty quotes, as every ICon value of the saver's
    // section is quoted.
    EXPECT_NE(List().find("ICon2=\"\"\r\n"), std::string::npos);
    EXPECT_NE(List().find("Title2=\r\n"), std::string::npos);
}

TEST_F(SetupList, ValuesLongerThanEightyCharactersStayWhole) {
    const std::string longTitle = "samp2_ss " + std::string(120, 'x');
    temp.Write("build/setup.lst", "[samp2_ss]\r\nTitle1=" + longTitle + "\r\n");
    ASSERT_TRUE(WriteSetupList(buildDir, project, 0, SetupFileNumber));
    // The written title, 130 characters after the replacement, reads back whole.
    EXPECT_EQ(ReadSetupListValue(buildDir, "Sea Views", "Title1"), "Sea Views " + std::string(120, 'x'));
}

TEST_F(SetupList, ASiteAddressTheShellMayNotOpenLeavesTheItemEmpty) {
    project.StartMenuLink = 1;
    project.WebSiteAddress = "file:///etc/passwd";
    ASSERT_TRUE(WriteSetupList(buildDir, project, 0, SetupFileNumber));
    // Only the address is dropped; the call still succeeds.
    EXPECT_EQ(ReadSetupListValue(buildDir, "Sea Views", "ICon4"), "");
}

TEST_F(SetupList, ANameThatCannotBeASectionWritesNothing) {
    // The empty and all-blank names, a ']', an '=' and a tab each make the saver name unusable as
    // a section name.
    for (const char* name : {"", "   ", "Sea]Views", "a=b", "x\ty"}) {
        temp.Write("build/setup.lst", kTemplate);
        project.SaverName = name;
        EXPECT_FALSE(WriteSetupList(buildDir, project, 1, SetupFileNumber)) << name;
        // No key, not even the [setup] title, is written before the name is refused.
        EXPECT_EQ(List(), kTemplate) << name;
    }
}

TEST_F(SetupList, AFailedWriteSaysSoAndStops) {
    testsupport::MessageBoxRecorder boxes;
    std::filesystem::remove_all(buildDir);  // nothing can be written there
    EXPECT_FALSE(WriteSetupList(buildDir, project, 1, SetupFileNumber));
    // Exactly one message box is shown, with this text.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Error while writing to setup.lst"});
}

TEST(ReplaceFirstTest, OnlyTheFirstOccurrence) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Replacement is case-sensitive, so Samp2_ss is left alone, and empty text stays empty.
    for (const Case& c : {Case{"samp2_ss and samp2_ss", "X and samp2_ss"}, Case{"none here", "none here"},
                          Case{"Samp2_ss", "Samp2_ss"}, Case{"", ""}}) {
        std::string text = c.text;
        ReplaceFirst(text, "samp2_ss", "X");
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

}  // namespace
