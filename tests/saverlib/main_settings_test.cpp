/*
 * Tests reading and writing the saver's main settings file in the Windows folder. ReadMainSettings
 * fills SettingsState from the file, using defaults for missing keys and holding or replacing
 * out-of-range values. ReadEffectFlags reads the per-effect flags and derives SeOption and
 * EnabledEffectCount from them. The writers add keys to a KeyBatch made by EngineKeys, and those
 * keys reach the file only on Commit, which reports a failure once per batch.
 * WriteIntUpdateSettings and WriteWPCreateDate write at once, without a batch.
 */
#include "platform/files/file_names.h"
#include "platform/runtime/manual_clock.h"
#include "saverlib/main_settings.h"
#include "saverlib/text_routines.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace saver;

class MainSettings : public ::testing::Test {
protected:
    MainSettings() {
        // WriteSettings puts the file under the temp folder's windows folder, so the tests rely on
        // GetWindowsDir naming that same folder.
        context.settings.WindowsDir = GetWindowsDir();
        context.settings.AppName = "glowmar";
    }
    // The file name is in upper case and the body starts with the section header the reader looks
    // in.
    void WriteSettings(const std::string& body) { temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\n" + body); }
    // The file under whatever spelling it has.
    std::string SettingsBytes() const {
        // ResolveFileName finds the file whatever the case of its name. The temp root and its
        // separator are then cut off, because Read takes a path relative to the temp folder.
        return temp.Read(platform::ResolveFileName(temp.File("windows/GLOWMAR.INI")).substr(temp.Path().size() + 1));
    }
    SettingsState& Read() {
        // The main settings are read first, because ReadEffectFlags overrides SeOption from the
        // flags.
        ReadMainSettings(context, context.settings.WindowsDir);
        ReadEffectFlags(context.settings);
        return context.settings;
    }

    testsupport::TempFolder temp;
    SaverContext context;
};

TEST_F(MainSettings, NoFileGivesEveryDefault) {
    const SettingsState& s = Read();
    EXPECT_EQ(s.HomeDir, "");
    // With no file, the image folder defaults to the Windows folder.
    EXPECT_EQ(s.ImageDir, s.WindowsDir);
    EXPECT_EQ(s.SeOption, 2);
    EXPECT_EQ(s.DelayFactor, 5);
    EXPECT_EQ(s.DelayOption, 8);
    EXPECT_EQ(s.ImgOrder, 1);
    EXPECT_EQ(s.IntUpdateFreq, 1);
    EXPECT_EQ(s.IntUpdWait, 2);
    EXPECT_EQ(s.FlashMode, 0);
    EXPECT_EQ(s.EnlargeImage, 0);
    EXPECT_EQ(s.HideEffectsList, 0);
    EXPECT_EQ(s.EnabledEffectCount, 1);
    for (std::int16_t flag : s.EffectFlags) EXPECT_EQ(flag, 0);
}

TEST_F(MainSettings, EffectChoiceOutsideTheTypesReadsAsTwo) {
    // 25 and 99 are kept; 0, -1, 26, 98 and a non-number all read as 2.
    const std::pair<const char*, std::int16_t> cases[] = {{"0", 2}, {"26", 2}, {"98", 2}, {"-1", 2},
                                                          {"25", 25}, {"99", 99}, {"x", 2}};
    for (const auto& [stored, expected] : cases) {
        WriteSettings(std::string("SeOption=") + stored + "\n");
        // Only the main settings are read here, so the effect flags cannot change SeOption.
        ReadMainSettings(context, context.settings.WindowsDir);
        EXPECT_EQ(context.settings.SeOption, expected) << stored;
    }
}

TEST_F(MainSettings, ImageFolderComesFromTheLocationOrImgDir) {
    // SSImagesLocation wins over ImgDir, and a separator is added to its end.
    WriteSettings("SSImagesLocation=/pics\nImgDir=/other/\n");
    EXPECT_EQ(Read().ImageDir, "/pics/");
    // Either way the folder ends in the separator, so a name can be put after it.
    WriteSettings("ImgDir=/pics\n");
    EXPECT_EQ(Read().ImageDir, "/pics/");
    WriteSettings("ImgDir=/\n");
    // A root folder gets no second separator.
    EXPECT_EQ(Read().ImageDir, "/");
}

TEST_F(MainSettings, EffectFlagsDecideTheChoice) {
    // Only Se004 is enabled, so the stored 7 gives way: SeOption becomes 5 and one effect is
    // counted.
    WriteSettings("SeOption=7\nSe004=-1\nSe007=0\n");
    EXPECT_EQ(Read().SeOption, 5);
    EXPECT_EQ(context.settings.EnabledEffectCount, 1);

    // With two effects enabled, SeOption becomes 99 and the count is 2.
    WriteSettings("Se004=-1\nSe020=-1\n");
    EXPECT_EQ(Read().SeOption, 99);
    EXPECT_EQ(context.settings.EnabledEffectCount, 2);

    SaverContext fresh;
    fresh.settings.WindowsDir = context.settings.WindowsDir;
    fresh.settings.AppName = "glowmar";
    // A flag of 1 is stored as it is, but it is not taken as enabled: SeOption stays at 2.
    WriteSettings("Se004=1\n");
    ReadEffectFlags(fresh.settings);
    EXPECT_EQ(fresh.settings.EffectFlags[4], 1) << "stored";
    EXPECT_EQ(fresh.settings.EnabledEffectCount, 1);
    EXPECT_EQ(fresh.settings.SeOption, 2) << "not counted";
}

TEST_F(MainSettings, KeptKeysKeepTheirValueWhenRemoved) {
    // Leading spaces in numeric values are accepted.
    WriteSettings("CapCode= 12\nDataSpace= 70000\n");
    Read();
    // These keys are not reset when they are missing: a later read keeps the value from the read
    // before.
    WriteSettings("");
    const SettingsState& s = Read();
    EXPECT_EQ(s.CapCode, 12);
    EXPECT_EQ(s.DataSpace, 70000);
}

TEST_F(MainSettings, KeysAreFoundWithoutRegardToCase) {
    // Lower-case keys are found. Setting FlashFileName also turns FlashMode to -1.
    WriteSettings("seoption= 7\nflashfilename=/opt/projector\n");
    ReadMainSettings(context, context.settings.WindowsDir);
    EXPECT_EQ(context.settings.SeOption, 7);
    EXPECT_EQ(context.settings.FlashFileName, "/opt/projector");
    EXPECT_EQ(context.settings.FlashMode, -1);
}

TEST_F(MainSettings, PathsAndAddressesAreReadWholeAndOtherTextsCutAtEightyCharacters) {
    const std::string folder = "/" + std::string(120, 'f') + "/";
    const std::string address = "https://example.org/" + std::string(100, 'a');
    // The folders are 122 characters long and the label is 100, so they show which keys are cut at
    // 80 characters and which are read whole.
    WriteSettings("HomeDir=" + folder + "\nImgDir=" + folder + "\nIntUpdateLoc=" + address + "\nFlashFileName=" + folder +
                  "p\nLogDirPath=" + folder + "\nLeftLabel=" + std::string(100, 'l') + "\n");
    const SettingsState& s = Read();
    // LogDirPath is filled only by ReadLogSettings, not by Read.
    ReadLogSettings(context.settings, context.settings.WindowsDir);
    EXPECT_EQ(s.HomeDir, folder);
    EXPECT_EQ(s.ImageDir, folder);
    EXPECT_EQ(s.IntUpdateLoc, address);
    EXPECT_EQ(s.FlashFileName, folder + "p");
    EXPECT_EQ(s.LogDirPath, folder);
    EXPECT_EQ(s.LeftLabel, std::string(80, 'l'));

    WriteSettings("SSImagesLocation=" + folder + "\n");
    EXPECT_EQ(Read().ImageDir, folder);
}

TEST_F(MainSettings, SpeedAndDisplayTimeAreHeldInRange) {
    const std::tuple<const char*, const char*, std::int16_t, std::int16_t> cases[] = {
        {"7", "1", 7, 2}, {"0", "-5", 1, 2}, {"2000", "180", 10, 180}, {"-3", "2", 1, 2}};
    for (const auto& [factor, option, expectedFactor, expectedOption] : cases) {
        WriteSettings(std::string("DelayFactor=") + factor + "\nDelayOption=" + option + "\n");
        const SettingsState& s = Read();
        EXPECT_EQ(s.DelayFactor, expectedFactor) << factor;
        EXPECT_EQ(s.DelayOption, expectedOption) << option;
    }
}

TEST_F(MainSettings, WritersChangeOnlyTheirKeys) {
    // A comment line, an unknown key and another section must all survive a write.
    const std::string before = "; made by hand\n[GLOWMAR]\nDelayFactor= 5\nUnknownKey=keep me\n[other]\nx=1\n";
    temp.Write("windows/GLOWMAR.INI", before);
    context.settings.DelayFactor = 7;
    KeyBatch keys = EngineKeys(context.settings);
    WriteDelayFactor(keys, context.settings);
    EXPECT_TRUE(keys.Commit());
    // Only the value changes, and the space after "=" is kept for a positive number.
    EXPECT_EQ(SettingsBytes(), "; made by hand\n[GLOWMAR]\nDelayFactor= 7\nUnknownKey=keep me\n[other]\nx=1\n");
    EXPECT_EQ(Read().DelayFactor, 7);
}

TEST_F(MainSettings, EffectFlagsAndDatesAreWrittenInTheirForms) {
    // The fixed clock decides the day that WriteWPCreateDate stamps.
    platform::ManualClock clock({2001, 3, 7, 12, 0, 0, 0});
    context.settings.EffectFlags[3] = -1;
    KeyBatch keys = EngineKeys(context.settings);
    WriteEffectFlags(keys, context.settings);
    ASSERT_TRUE(keys.Commit());
    WriteWPCreateDate(context.settings);
    const std::string bytes = SettingsBytes();
    // Zero and positive numbers get a leading space and negatives put their sign there. All flags
    // from Se000 to Se024 are written.
    EXPECT_NE(bytes.find("Se000= 0\n"), std::string::npos);
    EXPECT_NE(bytes.find("Se003=-1\n"), std::string::npos);
    EXPECT_NE(bytes.find("Se024= 0\n"), std::string::npos);
    EXPECT_NE(bytes.find("WPCreateDate=03-07-2001\n"), std::string::npos);
}

TEST_F(MainSettings, AFailedWriteSaysSoForEveryKeyAndABatchOnce) {
    testsupport::MessageBoxRecorder boxes;
    // A missing folder makes every write fail.
    context.settings.WindowsDir = temp.File("missing folder/");
    context.settings.IntUpdateLoc = "https://example.org/pics";
    // This writes its four keys at once, so four messages appear and it returns false.
    EXPECT_FALSE(WriteIntUpdateSettings(context.settings, context.settings.WindowsDir, "glowmar"));
    ASSERT_EQ(boxes.Texts().size(), 4u);
    for (const std::string& text : boxes.Texts()) EXPECT_EQ(text, "Error while writing profile string");
    KeyBatch keys = EngineKeys(context.settings);
    WriteDelayOption(keys, context.settings);
    WriteEffectFlags(keys, context.settings);
    // Batched keys say nothing until Commit, and then only one message comes for the whole batch.
    EXPECT_EQ(boxes.Texts().size(), 4u) << "said when the batch is committed";
    EXPECT_FALSE(keys.Commit());
    EXPECT_EQ(boxes.Texts().size(), 5u);

    context.settings.WindowsDir = GetWindowsDir();
    EXPECT_TRUE(WriteIntUpdateSettings(context.settings, context.settings.WindowsDir, "glowmar"));
    KeyBatch refused = EngineKeys(context.settings);
    // A value holding a line break is refused. DelayOption in the same batch is still written, but
    // Commit fails with one message.
    context.settings.ImageDir = "/two\nlines/";
    WriteImgDir(refused, context.settings);
    WriteDelayOption(refused, context.settings);
    EXPECT_FALSE(refused.Commit()) << "a refused value fails the batch; the other keys are written";
    EXPECT_EQ(boxes.Texts().size(), 6u);
    EXPECT_NE(SettingsBytes().find("DelayOption="), std::string::npos);
}

}  // namespace
