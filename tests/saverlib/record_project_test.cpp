/*
 * Tests loading the project record file that a wizard writes into the windows folder. The fixture
 * writes the file with reserved texts A, B and C scrambled with the default key, then loads it
 * through LoadProjectRecord into a record preset with a stale name. Separate tests cover
 * MakeCaptions, which builds display captions from the about and settings lines, and ResolveLink,
 * which finds a link address by line text.
 */
#include "saverlib/field_scramble.h"
#include "saverlib/project_record.h"
#include "saverlib/text_routines.h"
#include "tests/saverlib/record_test_bytes.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace saver;

using recordtest::Scrambled;

class ProjectRecordFile : public ::testing::Test {
protected:
    // Points the settings at the test's windows folder, with the app name that gives the file name
    // "glowmar.lir".
    ProjectRecordFile() {
        settings.WindowsDir = GetWindowsDir();
        settings.AppName = "glowmar";
    }
    // Writes the record as the wizard saves it: its three reserved texts scrambled.
    void WriteAsTheWizard(ProjectRecord record, const std::string& name = "glowmar.lir") const {
        // The record is taken by value, so the caller's copy stays unscrambled and can be compared
        // with the loaded one.
        for (std::string* text : {&record.ReservedTextA, &record.ReservedTextB, &record.ReservedTextC})
            ScrambleField(*text, kDefaultRecordKey);
        temp.Write("windows/" + name, *EncodeProjectRecord(record));
    }
    ProjectRecord Loaded() const {
        ProjectRecord project;
        // The stale name shows that loading replaces the whole record even when there is no file.
        project.SaverName = "stale";
        LoadProjectRecord(project, settings, ProjectRecordFileName(settings));
        return project;
    }

    testsupport::TempFolder temp;
    SettingsState settings;
};

TEST_F(ProjectRecordFile, RecordOfTheWizardReadsBackInTheEngine) {
    ProjectRecord written;
    written.SaverName = "Sea Views";
    written.AboutLines = {"Line 0", "R&D", "", "www", "", "", "", "", "", "Line 9", "unused"};
    written.SettingsLines[0] = "R&D";
    written.SettingsLines[1] = "www";
    written.LinkFlags[3] = 1;
    written.LinkUrls[3] = "http://example.org/";
    written.LinkCount = 1;
    written.InstallDir = "/opt/sea";
    written.ReservedTextA = "reserved a";
    written.ReservedTextB = "reserved b";
    // Written under an upper-case name, so the lookup must match the file name regardless of case.
    WriteAsTheWizard(written, "GLOWMAR.LIR");
    EXPECT_EQ(Loaded(), written);
}

TEST_F(ProjectRecordFile, OnlyReservedTextsAAndBAreRestored) {
    ProjectRecord written;
    written.ReservedTextA = "alpha";
    written.ReservedTextB = "beta";
    written.ReservedTextC = "gamma";
    WriteAsTheWizard(written);
    const ProjectRecord project = Loaded();
    EXPECT_EQ(project.ReservedTextA, "alpha");
    EXPECT_EQ(project.ReservedTextB, "beta");
    // Only A and B are unscrambled on loading; C keeps its stored bytes.
    EXPECT_EQ(project.ReservedTextC, Scrambled("gamma")) << "kept as stored";
}

// Covers a missing file, 149 bytes (one short of the 150-byte empty record), a first count of
// 0xFFFF with only 200 bytes after it, and a folder in the file's place. Each gives an empty
// record.
TEST_F(ProjectRecordFile, MissingShortOrUnreadableFileGivesAnEmptyRecord) {
    EXPECT_EQ(Loaded(), ProjectRecord{}) << "missing";
    temp.Write("windows/glowmar.lir", std::string(149, '\0'));
    EXPECT_EQ(Loaded(), ProjectRecord{}) << "one byte short";
    temp.Write("windows/glowmar.lir", std::string("\xFF\xFF", 2) + std::string(200, 'x'));
    EXPECT_EQ(Loaded(), ProjectRecord{}) << "a count past the end";
    std::filesystem::remove(temp.File("windows/glowmar.lir"));
    std::filesystem::create_directories(temp.File("windows/glowmar.lir"));
    EXPECT_EQ(Loaded(), ProjectRecord{}) << "a folder in its place";
}

// Every ampersand is doubled, so "a&&b" becomes "a&&&&b". About captions from index 10 on are left
// empty. Only the first kSettingsCaptionCount settings lines get captions, so the sixth line is
// dropped.
TEST(ProjectCaptions, AmpersandsDoubledAndTheLastThreeAboutCaptionsEmpty) {
    ProjectRecord project;
    for (std::size_t i = 0; i < kAboutLineCount; ++i) project.AboutLines[i] = "line " + std::to_string(i);
    project.AboutLines[1] = "R&D";
    project.SettingsLines = {"a&&b", "s1", "s2", "s3", "s4", "s5 not shown"};
    project.AboutCaptions.fill("old");
    MakeCaptions(project);
    EXPECT_EQ(project.AboutCaptions[0], "line 0");
    EXPECT_EQ(project.AboutCaptions[1], "R&&D");
    EXPECT_EQ(project.AboutCaptions[9], "line 9");
    for (std::size_t i = 10; i < kAboutCaptionCount; ++i) EXPECT_EQ(project.AboutCaptions[i], "") << i;
    EXPECT_EQ(project.SettingsCaptions, (std::array<std::string, kSettingsCaptionCount>{"a&&&&b", "s1", "s2", "s3", "s4"}));
}

// Matching compares the raw line text exactly, with case counting. Only flag 1 counts as linked.
// When several lines match, the one at the highest index wins.
TEST(ProjectLinks, ResolveLinkFindsTheLastLinkedLineThatMatchesExactly) {
    ProjectRecord project;
    const auto line = [&](std::size_t i, const char* text, std::int16_t flag, const char* address) {
        project.AboutLines[i] = text;
        project.LinkFlags[i] = flag;
        project.LinkUrls[i] = address;
    };
    line(0, "Home", 1, "http://first/");
    line(4, "Home", 1, "http://second/");
    line(5, "Shop", 2, "http://shop/");
    line(6, "R&D", 1, "http://rd/");
    line(10, "Tenth", 1, "http://tenth/");

    const std::pair<const char*, const char*> cases[] = {
        {"Home", "http://second/"},  // the later of two equal lines
        {"home", ""},                // case counts
        {"Shop", ""},                // flag 2 is no link
        {"R&D", "http://rd/"},       // the line itself
        {"R&&D", ""},                // its caption does not match
        {"Tenth", "http://tenth/"},  // element 10 is searched too
        {"", ""},                    // empty unlinked lines
    };
    for (const auto& [name, address] : cases) EXPECT_EQ(ResolveLink(project, name), address) << name;
}

}  // namespace
