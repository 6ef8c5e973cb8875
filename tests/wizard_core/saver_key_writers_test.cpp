/*
 * Checks the writers that put page settings into the saver's settings file in the home folder and
 * into the wizard's own file in the Windows folder. Each writer takes the state, a folder and a
 * name, and writes to the file KeyFileName names, such as folder + GLOWMAR.INI. Plain keys go into
 * a section titled like the file. Whole file contents are compared, which also fixes key order,
 * the number form, deletion of defaults and empty entries, and failing with a false result but no
 * message box.
 */
#include "wizard/core/saver_key_writers.h"

#include "platform/files/file_names.h"
#include "platform/runtime/number_text.h"
#include "saverlib/text_routines.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/wizard_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace {

using namespace wizard;

using Writer = bool (*)(const PageSettingsState&, const std::string&, const std::string&);

class SaverKeyWriters : public ::testing::Test {
protected:
    SaverKeyWriters() : windowsDir(saver::GetWindowsDir()), homeDir(temp.File("home/")) {
        std::filesystem::create_directories(homeDir);
    }
    // The file under whatever spelling it has.
    std::string Bytes(const std::string& dir, const std::string& name) const {
        // ResolveFileName finds the file under its existing spelling. Cutting off the temp
        // folder's path and the separator after it leaves the relative name Read expects, so both
        // folders must lie under the temp folder.
        return temp.Read(platform::ResolveFileName(dir + name).substr(temp.Path().size() + 1));
    }
    std::string Saver() const { return Bytes(homeDir, "GLOWMAR.INI"); }
    std::string Wizard() const { return Bytes(windowsDir, "PELMORA.INI"); }
    // Pair S, then pair W; both writes hold.
    void WriteBoth(Writer writer) const {
        EXPECT_TRUE(writer(settings, homeDir, kSaverName));
        EXPECT_TRUE(writer(settings, windowsDir, kWizardName));
    }

    testsupport::TempFolder temp;
    std::string windowsDir;
    std::string homeDir;
    PageSettingsState settings;
};

TEST_F(SaverKeyWriters, EachMainKeyGoesIntoBothFilesInTheNumberForm) {
    settings.DelayOption = 9;
    settings.DelayFactor = 0;
    settings.ImgOrder = -1;
    settings.SkipTitleImage = 1;
    settings.SeOption = 99;
    settings.HideEffectsList = 1;
    settings.WPCreateType = 2;
    settings.WPTileOption = 1;
    settings.WPEnlargeFlag = 1;
    settings.EnlargeImage = 0;
    settings.VideoReversePlay = 1;
    settings.SilentInstallation = 1;
    settings.LockImgsOnInst = 0;
    settings.ImagesLocation = "/pics/summer";
    settings.FlashFileName = "/shows/intro.exe";
    settings.WPFileName = "";
    const struct {
        Writer writer;
        const char* line;
    } cases[] = {
        {WriteDelayOption, "DelayOption= 9"},         {WriteDelayFactor, "DelayFactor= 0"},
        {WriteImgOrder, "ImgOrder=-1"},               {WriteSkipTitleImage, "SkipTitleImage= 1"},
        {WriteSeOption, "SeOption= 99"},              {WriteHideEffectsList, "HideEffectsList= 1"},
        {WriteWPCreateType, "WPCreateType= 2"},       {WriteWPTileOption, "WPTileOption= 1"},
        {WriteWPEnlargeFlag, "WPEnlargeFlag= 1"},     {WriteEnlargeImage, "EnlargeImage= 0"},
        {WriteVideoReversePlay, "VideoReversePlay= 1"}, {WriteSilentInstallation, "SilentInstallation= 1"},
        {WriteLockImgsOnInst, "LockImgsOnInst= 0"},   {WriteImagesLocation, "SSImagesLocation=/pics/summer"},
        {WriteFlashFileName, "FlashFileName=/shows/intro.exe"}, {WriteWPFileName, "WPFileName="},
    };
    for (const auto& c : cases) {
        // Both files are emptied first so each holds only the one key of this case.
        temp.Write("home/GLOWMAR.INI", "");
        temp.Write("windows/PELMORA.INI", "");
        WriteBoth(c.writer);
        // The number form puts a blank before values not below zero ("= 9", "= 0") and none before
        // negatives ("=-1"). Texts, empty ones too, go in as they are, and ImagesLocation is
        // stored under the key SSImagesLocation.
        EXPECT_EQ(Saver(), std::string("[GLOWMAR]\n") + c.line + "\n") << c.line;
        EXPECT_EQ(Wizard(), std::string("[PELMORA]\n") + c.line + "\n") << c.line;
    }
}

TEST_F(SaverKeyWriters, EffectFlagsAreTwentyFiveKeys) {
    for (std::size_t i = 0; i < settings.EffectFlags.size(); ++i) settings.EffectFlags[i] = i % 2 ? 0 : -1;
    WriteBoth(WriteEffectFlags);
    std::string expected = "[GLOWMAR]\n";
    // Keys run Se000 to Se024, the index padded to three digits by Format(i, "000").
    for (int i = 0; i < 25; ++i) expected += "Se" + platform::Format(i, "000") + (i % 2 ? "= 0\n" : "=-1\n");
    EXPECT_EQ(Saver(), expected);

    // Read into a fresh state, so the -1 and 0 checked below can only come from what the writers
    // left on disk.
    ReadEffectFlags(settings = PageSettingsState{});
    EXPECT_EQ(settings.EffectFlags[0], -1) << "the wizard's reader takes back what the writer wrote";
    EXPECT_EQ(settings.EffectFlags[1], 0);
    EXPECT_EQ(settings.SeOption, 99);
}

TEST_F(SaverKeyWriters, InternetUpdateKeysAreSixInOrder) {
    settings.IntUpdateFreq = 0;
    settings.IntUpdateLoc = "http://example.org/";
    settings.IntUpdWait = 5;
    // Written twice into the same files without emptying them; the single set of keys expected
    // shows that rewriting replaces each key in place.
    for (const auto& [flag, disabled] : {std::pair{1, "0"}, std::pair{0, "1"}}) {
        settings.IntUpdateFlag = static_cast<std::int16_t>(flag);
        WriteBoth(WriteIntUpdateSettings);
        // DisableIntUpdate is the flag's inverse, written as a bare 0 or 1 without the number
        // form's blank; the six keys keep this order.
        const std::string keys = "IntUpdateFlag=" + platform::NumberText(flag) + "\nDisableIntUpdate=" + disabled +
                                 "\nIntUpdateFreq= 0\nIntUpdateLoc=http://example.org/\nIntUpdWait= 5\nHideUpdateUrl= 0\n";
        EXPECT_EQ(Saver(), "[GLOWMAR]\n" + keys);
        EXPECT_EQ(Wizard(), "[PELMORA]\n" + keys);
    }
}

TEST_F(SaverKeyWriters, AFailedKeyIsReportedSilentlyAndTheOthersAreWritten) {
    testsupport::MessageBoxRecorder boxes;
    // A value holding a line break is refused for its key.
    settings.IntUpdateLoc = "http://a\nInjected=1";
    EXPECT_FALSE(WriteIntUpdateSettings(settings, homeDir, kSaverName));
    EXPECT_TRUE(boxes.Texts().empty()) << "the page tells the user once";
    // Only IntUpdateLoc is missing; the other five keys are written, IntUpdWait from the state's
    // 0. The false result is left for the caller to report, as no box appears.
    EXPECT_EQ(Saver(), "[GLOWMAR]\nIntUpdateFlag= 0\nDisableIntUpdate=1\nIntUpdateFreq= 0\nIntUpdWait= 0\nHideUpdateUrl= 0\n");
}

TEST_F(SaverKeyWriters, EveryWriterSaysSoWhenItsFileCannotBeWritten) {
    testsupport::MessageBoxRecorder boxes;
    const std::string missing = temp.File("no such folder/");
    // KeyFileName only joins the folder and the file name; that the folder is absent shows up in
    // the writers' results alone.
    EXPECT_EQ(KeyFileName(missing, kSaverName), missing + "GLOWMAR.INI");
    for (const Writer writer : {Writer{WriteDelayOption}, Writer{WriteFlashFileName}, Writer{WriteEffectFlags}})
        EXPECT_FALSE(writer(settings, missing, kSaverName));
    SoundListState sound;
    EXPECT_FALSE(WriteSoundOff(sound, missing, kSaverName));
    EXPECT_FALSE(WriteSoundEntry(missing, "a.jpg", "/sounds/a.wav", kSaverName));
    EXPECT_FALSE(WriteTextRecord(saver::ImageTextRecord{}, missing, "a.jpg", kSaverName));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SaverKeyWriters, SoundKeysGoIntoTheSoundSection) {
    SoundListState sound;
    sound.SoundOff = 1;
    sound.SoundCount = 3;
    EXPECT_TRUE(WriteSoundOff(sound, homeDir, kSaverName));
    // The wizard's name can be passed in lower case; Wizard() finds the file whatever its
    // spelling.
    EXPECT_TRUE(WriteSoundOff(sound, windowsDir, "pelmora"));
    EXPECT_TRUE(WriteSoundEntry(homeDir, "AllImageFiles", "", kSaverName));
    EXPECT_TRUE(WriteSoundEntry(homeDir, "a.jpg", "/sounds/a.wav", kSaverName));
    EXPECT_TRUE(WriteSoundFlag(homeDir, "Flag1_a.jpg", 1, kSaverName));
    // WriteSoundFileCount takes no name and writes into the saver's GLOWMAR.INI.
    EXPECT_TRUE(WriteSoundFileCount(sound, homeDir));
    EXPECT_EQ(Saver(), "[csound]\nSOUNDOFF= 1\nAllImageFiles=\na.jpg=/sounds/a.wav\nFlag1_a.jpg= 1\nSoundFileCount= 3\n");
    EXPECT_EQ(Wizard(), "[csound]\nSOUNDOFF= 1\n");

    // A missing value deletes the key, while an empty string, as written above, keeps it with
    // nothing after the equals sign.
    EXPECT_TRUE(WriteSoundEntry(homeDir, "AllImageFiles", std::nullopt, kSaverName));
    EXPECT_EQ(Saver(), "[csound]\nSOUNDOFF= 1\na.jpg=/sounds/a.wav\nFlag1_a.jpg= 1\nSoundFileCount= 3\n");
    // A missing key deletes the whole [csound] section, and with it gone nothing is left in the
    // file.
    EXPECT_TRUE(WriteSoundEntry(homeDir, std::nullopt, std::nullopt, kSaverName));
    EXPECT_EQ(Saver(), "");
}

class SaverKeyTextRecord : public SaverKeyWriters {
protected:
    // Header and footer start equal at size 12 and Arial; the next test shows that such a record
    // writes no font keys.
    SaverKeyTextRecord() {
        record.HeaderFontSize = record.FooterFontSize = 12;
        record.HeaderFontName = record.FooterFontName = "Arial";
    }
    saver::ImageTextRecord record;
};

TEST_F(SaverKeyTextRecord, DefaultsAreDeletedAndOnlyTheRestIsWritten) {
    temp.Write("home/GLOWMAR.INI",
               "[TextRec]\na.jpg_FOOTER_1=old\na.jpg_FontSize= 9, 9\na.jpg_FontName=Old,Old\na.jpg_Style_2= 1, 1\n"
               "a.jpg_Color= 3, 3\na.jpg_Location= 1, 1\n");
    record.HeaderLines[0] = "Hello";
    EXPECT_TRUE(WriteTextRecord(record, homeDir, "a.jpg", kSaverName));
    // Only the flag and the one non-empty line remain. The font pair at 12 and Arial, style,
    // colour and location at 0, and unset lines write no keys, and their old entries are deleted.
    EXPECT_EQ(Saver(), "[TextRec]\nCommonTextFlag= 0\na.jpg_HEADER_0=Hello\n");
}

TEST_F(SaverKeyTextRecord, PairsAreWrittenInTheNumberFormAndReadBack) {
    record.CommonTextFlag = 1;
    record.HeaderFontSize = 14;
    record.FooterFontName = "Courier New";
    record.HeaderStyle[1] = 1;
    record.FooterColor = 12;
    record.HeaderLocation = 2;
    record.FooterLines[2] = "Bottom";
    temp.Write("windows/PELMORA.INI", "[TextRec]\na.jpg_HEADER_0=own\n");
    // With CommonTextFlag 1 the keys are named with Common_ rather than after the image.
    EXPECT_TRUE(WriteTextRecord(record, windowsDir, "a.jpg", kWizardName));
    // Each pair reads header first, footer second. Numbers take the number form after a comma, and
    // font names are joined by a bare comma.
    EXPECT_EQ(Wizard(), "[TextRec]\na.jpg_HEADER_0=own\nCommonTextFlag= 1\nCommon_FOOTER_2=Bottom\n"
                        "Common_FontSize= 14, 12\nCommon_FontName=Arial,Courier New\nCommon_Style_1= 1, 0\n"
                        "Common_Color= 0, 12\nCommon_Location= 2, 0\n")
        << "the image's own keys stay untouched";

    saver::ImageTextRecord read;
    ReadTextRecord(read, windowsDir, "a.jpg");
    const auto fields = [](const saver::ImageTextRecord& r) {
        return std::tie(r.CommonTextFlag, r.HeaderLines, r.FooterLines, r.HeaderFontSize, r.FooterFontSize,
                        r.HeaderFontName, r.FooterFontName, r.HeaderStyle, r.FooterStyle, r.HeaderColor,
                        r.FooterColor, r.HeaderLocation, r.FooterLocation);
    };
    EXPECT_TRUE(fields(read) == fields(record)) << "the blanks of the number form read back as the same numbers";
}

TEST_F(SaverKeyTextRecord, ClearRemovesTheWholeSection) {
    temp.Write("home/GLOWMAR.INI", "[GLOWMAR]\nDelayOption= 8\n[TextRec]\nCommonTextFlag= 1\n");
    // Removes [TextRec] with every key in it, leaving the file's other sections as they were.
    EXPECT_TRUE(ClearTextRecords(homeDir, kSaverName));
    EXPECT_EQ(Saver(), "[GLOWMAR]\nDelayOption= 8\n");
}

}  // namespace
