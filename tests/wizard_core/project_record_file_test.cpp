/*
 * Exercises the wizard's save and load of the project record file. A record saved by
 * wizard::SaveProjectRecord must load back equal through the wizard's loader and be readable by
 * the engine's own saver::LoadProjectRecord. The raw bytes are checked too: the three reserved
 * texts are stored scrambled, and a record key from the saver's settings file beside the record
 * replaces the default key. A rewrite keeps whatever spelling the existing file has, and missing
 * or truncated files load as an empty record.
 */
#include "wizard/core/project_record_file.h"

#include "saverlib/field_scramble.h"
#include "saverlib/project_record.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class WizardProjectRecord : public ::testing::Test {
protected:
    // Every test starts from an existing home folder and one filled record, with a single link
    // whose text appears in both the about and the settings lines.
    WizardProjectRecord() : homeDir(temp.File("home/")) {
        std::filesystem::create_directories(homeDir);
        record.ReservedTextA = "alpha";
        record.ReservedTextB = "beta";
        record.ReservedTextC = "gamma";
        record.SaverName = "Summer";
        record.AboutLines[0] = "R&D line";
        record.SettingsLines[0] = "R&D line";
        record.LinkFlags[0] = 1;
        record.LinkUrls[0] = "http://example.org/";
        record.LinkCount = 1;
        record.InstallDir = "/opt/summer";
    }

    testsupport::TempFolder temp;
    std::string homeDir;
    saver::ProjectRecord record;
};

TEST_F(WizardProjectRecord, SavedRecordLoadsBackWithTheReservedTextsPlain) {
    ASSERT_TRUE(wizard::SaveProjectRecord(record, homeDir + "glowmar.lir"));
    saver::ProjectRecord loaded;
    // The upper-case spelling still finds the file saved under the lower-case name.
    wizard::LoadProjectRecord(loaded, homeDir + "GLOWMAR.lir");
    EXPECT_EQ(loaded, record);

    const std::optional<saver::ProjectRecord> stored = saver::DecodeProjectRecord(temp.Read("home/glowmar.lir"));
    ASSERT_TRUE(stored);
    for (auto [plain, onDisk] : {std::pair{record.ReservedTextA, stored->ReservedTextA},
                                 std::pair{record.ReservedTextB, stored->ReservedTextB},
                                 std::pair{record.ReservedTextC, stored->ReservedTextC}}) {
        // Scrambling the stored field once more with the default key gives the plain text back.
        saver::ScrambleField(onDisk, saver::kDefaultRecordKey);
        EXPECT_EQ(onDisk, plain) << "stored scrambled with the record key";
    }
}

TEST_F(WizardProjectRecord, TheEngineReadsWhatTheWizardSaved) {
    ASSERT_TRUE(wizard::SaveProjectRecord(record, homeDir + "glowmar.lir"));
    saver::SettingsState engine;
    engine.WindowsDir = homeDir;
    engine.AppName = "glowmar";
    saver::ProjectRecord loaded;
    saver::LoadProjectRecord(loaded, engine, homeDir + "glowmar.lir");
    EXPECT_EQ(loaded.SaverName, "Summer");
    EXPECT_EQ(loaded.ReservedTextB, "beta");
    EXPECT_EQ(saver::ResolveLink(loaded, "R&D line"), "http://example.org/");
}

TEST_F(WizardProjectRecord, TheRecordKeyOfTheSaverSettingsBesideItIsUsed) {
    // Written before saving; its [GLOWMAR] section supplies the key qz, which the save then uses
    // in place of the default key.
    temp.Write("home/GLOWMAR.INI", "[GLOWMAR]\nRecordKey=qz\n");
    ASSERT_TRUE(wizard::SaveProjectRecord(record, homeDir + "glowmar.lir"));
    std::string onDisk = saver::DecodeProjectRecord(temp.Read("home/glowmar.lir"))->ReservedTextA;
    saver::ScrambleField(onDisk, "qz");
    EXPECT_EQ(onDisk, "alpha");
}

TEST_F(WizardProjectRecord, AShorterRecordKeepsTheOldTailAndAnExistingSpelling) {
    ASSERT_TRUE(wizard::SaveProjectRecord(record, homeDir + "GLOWMAR.lir"));
    const std::string longer = temp.Read("home/GLOWMAR.lir");
    record.SaverName = "S";
    ASSERT_TRUE(wizard::SaveProjectRecord(record, homeDir + "glowmar.lir"));
    EXPECT_FALSE(std::filesystem::exists(homeDir + "glowmar.lir")) << "one file, whatever the case of its name";
    const std::string shorter = temp.Read("home/GLOWMAR.lir");
    // The second save writes into the existing GLOWMAR.lir, and the file keeps the longer record's
    // length, so its old last bytes remain behind the shorter record.
    ASSERT_EQ(shorter.size(), longer.size());
    EXPECT_EQ(shorter.substr(shorter.size() - 5), longer.substr(longer.size() - 5));

    saver::ProjectRecord loaded;
    wizard::LoadProjectRecord(loaded, homeDir + "GLOWMAR.lir");
    EXPECT_EQ(loaded, record);
}

TEST_F(WizardProjectRecord, AMissingOrShortFileGivesAnEmptyRecord) {
    saver::ProjectRecord loaded = record;
    wizard::LoadProjectRecord(loaded, homeDir + "GLOWMAR.lir");
    EXPECT_EQ(loaded, saver::ProjectRecord{});
    // Twenty zero bytes are too short to hold a record, so the load again leaves an empty record
    // rather than what the variable held before.
    temp.Write("home/GLOWMAR.lir", std::string(20, '\0'));
    loaded = record;
    wizard::LoadProjectRecord(loaded, homeDir + "GLOWMAR.lir");
    EXPECT_EQ(loaded, saver::ProjectRecord{});
}

}  // namespace
