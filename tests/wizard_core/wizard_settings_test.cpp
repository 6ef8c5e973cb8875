/*
 * Tests how the wizard's settings readers turn keys in the test's windows folder into startup,
 * page, sound and text state. The fixture takes `WindowsDir` from `saver::GetWindowsDir`. The
 * tests rely on that folder being the temp folder's "windows" folder, because `WriteFile` writes
 * pelmora.ini there. Each test writes an ini body, calls one reader, and checks the fields it
 * filled. Keys that are missing, unusable or out of range must come back as the defaults asserted
 * here.
 */
#include "wizard/core/wizard_settings.h"

#include "saverlib/text_routines.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace wizard;

// Each test gets a fresh temp folder and fresh state structs, so no stored keys or read values
// carry over between tests.
class WizardSettings : public ::testing::Test {
protected:
    // Readers are given `startup.WindowsDir`, so they only see files written through `temp` if
    // this folder resolves inside it.
    WizardSettings() { startup.WindowsDir = saver::GetWindowsDir(); }
    // Later reads in the same test see the newest body, as the effect-flag test relies on when it
    // writes a second and third file.
    void WriteFile(const std::string& body) const { temp.Write("windows/pelmora.ini", body); }
    // Most page keys live in the [pelmora] section, so tests of those keys write only the key
    // lines.
    void WriteMain(const std::string& body) const { WriteFile("[pelmora]\n" + body); }
    // Reads into the fixture's `settings` rather than a new struct, so a value set beforehand
    // shows whether the reader overwrites it.
    PageSettingsState& ReadPages() {
        ReadWizardSettings(settings, startup.WindowsDir);
        return settings;
    }

    testsupport::TempFolder temp;
    StartupState startup;
    PageSettingsState settings;
    // Used only by the sound tests, which read it back to see the cached all-images sound.
    SoundListState sound;
};

TEST_F(WizardSettings, PackagingKeysAreReadAsInstalled) {
    // An upper-case section and mixed-case key names still read, so section and key lookups ignore
    // case. A bare SUPFILE key is not a numbered entry.
    WriteFile("[PELMORA]\nhome_dir=/opt/wizard/Files/\nFILECOUNT= 12\nFILESIZE= 123456\n"
              "SUPFILE1=setup.exe\nSUPFILE12=last.dll\nSUPFILE=none\n");
    ReadHomeDirKey(startup);
    EXPECT_EQ(startup.HomeDir, "/opt/wizard/Files/");
    // Worked example: "/opt/wizard/Files/" with its last six characters, "Files/", taken off gives
    // "/opt/wizard/".
    EXPECT_EQ(startup.WizardDir, "/opt/wizard/") << "the home folder's five-letter name and its separator go";
    EXPECT_EQ(ReadFileCount(startup), 12);
    EXPECT_EQ(ReadFileSize(startup), 123456);
    EXPECT_EQ(ReadSupportFileName(startup, 1), "setup.exe");
    EXPECT_EQ(ReadSupportFileName(startup, 12), "last.dll");
    // No SUPFILE2 key exists, so entry 2 reads as empty even though entries 1 and 12 exist.
    EXPECT_EQ(ReadSupportFileName(startup, 2), "");
}

TEST_F(WizardSettings, MissingPackagingKeysReadEmpty) {
    ReadHomeDirKey(startup);
    EXPECT_EQ(startup.HomeDir, "");
    // With no file, `HomeDir` is empty, which has fewer than six characters, so nothing is cut and
    // `WizardDir` stays empty.
    EXPECT_EQ(startup.WizardDir, "") << "a home folder shorter than six characters leaves no base folder";
    EXPECT_EQ(ReadFileCount(startup), 0);
    EXPECT_EQ(ReadFileSize(startup), 0);
}

TEST_F(WizardSettings, NoFileGivesEveryDefault) {
    // A stale value is planted to show that a missing IntUpdateLoc key is still written, as an
    // empty string.
    settings.IntUpdateLoc = "stale";
    const PageSettingsState& s = ReadPages();
    EXPECT_EQ(s.SeOption, 2);
    EXPECT_EQ(s.DelayFactor, 5);
    EXPECT_EQ(s.DelayOption, 8);
    EXPECT_EQ(s.ImgOrder, 1);
    EXPECT_EQ(s.IntUpdateFreq, 1);
    EXPECT_EQ(s.IntUpdWait, 2);
    EXPECT_EQ(s.IntUpdateLoc, "");
    // All nine on/off fields default to 0 when their keys are missing.
    for (std::int16_t value : {s.WPCreateType, s.WPTileOption, s.EnlargeImage, s.IntUpdateFlag, s.HideUpdateUrl,
                               s.SilentInstallation, s.VideoReversePlay, s.SkipTitleImage, s.HideEffectsList})
        EXPECT_EQ(value, 0);
}

TEST_F(WizardSettings, StoredKeysOverrideTheDefaults) {
    // Every value has the same "= n" form with a space after the equals sign, and the space must
    // not stop the number from parsing.
    WriteMain("SeOption= 25\nDelayFactor= 3\nDelayOption= 20\nImgOrder= 0\nWPCreateType= 2\nWPTileOption= 1\n"
              "EnlargeImage= 1\nIntUpdateFlag= 1\nIntUpdateLoc=http://example.org/pics\nIntUpdateFreq= 0\n"
              "IntUpdWait= 7\nHideUpdateUrl= 1\nSilentInstallation= 1\nVideoReversePlay= 1\nSkipTitleImage= 1\n"
              "HideEffectsList= 1\n");
    const PageSettingsState& s = ReadPages();
    EXPECT_EQ(s.SeOption, 25);
    EXPECT_EQ(s.DelayFactor, 3);
    EXPECT_EQ(s.DelayOption, 20);
    EXPECT_EQ(s.ImgOrder, 0);
    EXPECT_EQ(s.WPCreateType, 2);
    EXPECT_EQ(s.IntUpdateLoc, "http://example.org/pics");
    EXPECT_EQ(s.IntUpdateFreq, 0);
    EXPECT_EQ(s.IntUpdWait, 7);
    for (std::int16_t value : {s.WPTileOption, s.EnlargeImage, s.IntUpdateFlag, s.HideUpdateUrl, s.SilentInstallation,
                               s.VideoReversePlay, s.SkipTitleImage, s.HideEffectsList})
        EXPECT_EQ(value, 1);
}

// Only 1 to 25 and 99 are kept. Here 0, 26 and -1 all fall back to 2, the same value the no-file
// test reads.
TEST_F(WizardSettings, SeOptionOutsideTheChoicesReadsAsTwo) {
    const struct {
        const char* stored;
        std::int16_t read;
    } cases[] = {{" 0", 2}, {"26", 2}, {"-1", 2}, {"99", 99}, {"25", 25}, {" 1", 1}};
    for (const auto& c : cases) {
        WriteMain(std::string("SeOption=") + c.stored + "\n");
        EXPECT_EQ(ReadPages().SeOption, c.read) << c.stored;
    }
}

// A folder or an address cut at 80 characters would name another place.
TEST_F(WizardSettings, FoldersAndAddressesAreReadWhole) {
    // 151 characters, well past the 80 the comment above warns about.
    const std::string value = "/" + std::string(150, 'x');
    WriteMain("SSImagesLocation=" + value + "\nIntUpdateLoc=https://example.org" + value + "\nhome_dir=" + value + "/\n");
    // The images location has its own reader, because `ReadWizardSettings` does not fill it.
    ReadImagesLocation(settings, startup.WindowsDir);
    EXPECT_EQ(settings.ImagesLocation, value);
    EXPECT_EQ(ReadPages().IntUpdateLoc, "https://example.org" + value);
    ReadHomeDirKey(startup);
    EXPECT_EQ(startup.HomeDir, value + "/");
}

TEST_F(WizardSettings, MissingEffectKeysEnableTheirEffects) {
    // Writes keys Se000 to Se024 as "= 0", skipping the key numbered `missing`. With -1 nothing is
    // skipped, so all 25 effects are off.
    const auto allDisabledBut = [](int missing) {
        std::string body = "[pelmora]\n";
        for (int i = 0; i < 25; ++i)
            if (i != missing) body += "Se" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + "= 0\n";
        return body;
    };
    // Nothing is written yet, so all 25 keys are missing. That yields 99 and every flag -1.
    ReadEffectFlags(settings);
    EXPECT_EQ(settings.SeOption, 99) << "no keys at all: every effect enabled";
    for (std::int16_t flag : settings.EffectFlags) EXPECT_EQ(flag, -1);

    WriteFile(allDisabledBut(7));
    ReadEffectFlags(settings);
    // A single enabled effect sets `SeOption` to its one-based number: index 7 gives 8.
    EXPECT_EQ(settings.SeOption, 8) << "the one missing key is the one enabled effect";
    EXPECT_EQ(settings.EffectFlags[7], -1);
    EXPECT_EQ(settings.EffectFlags[6], 0);

    WriteFile(allDisabledBut(-1));
    ReadEffectFlags(settings);
    // With every key present and zero, no effect is on, and `SeOption` falls back to 2.
    EXPECT_EQ(settings.SeOption, 2) << "none enabled";
}

TEST_F(WizardSettings, ImageSoundsAreFullPathsAndTheAllImagesSoundWins) {
    // Written under an upper-case file name; the sound readers are still expected to find it
    // through `WindowsDir`.
    temp.Write("windows/PELMORA.INI",
               "[csound]\nsunset.jpg=/sounds/wave.wav\nFlag1_sunset.jpg= 1\nplain.jpg=bare.mid\n");
    EXPECT_EQ(ReadImageSound(sound, startup.WindowsDir, "sunset.jpg"), "/sounds/wave.wav");
    // The cached all-images sound stays empty while there is no AllImageFiles key.
    EXPECT_EQ(sound.AllImagesSound, "");
    EXPECT_EQ(ReadSoundFlag(sound, startup.WindowsDir, "sunset.jpg"), 1);
    EXPECT_EQ(ReadImageSound(sound, startup.WindowsDir, "plain.jpg"), "bare.mid") << "no folder goes in front";
    // With no Flag1_ key for plain.jpg, its flag reads 0.
    EXPECT_EQ(ReadSoundFlag(sound, startup.WindowsDir, "plain.jpg"), 0);

    temp.Write("windows/PELMORA.INI",
               "[csound]\nAllImageFiles=/sounds/all.mp3\nFlag1_All_Images= 1\nsunset.jpg=/sounds/wave.wav\n");
    // Once AllImageFiles is set, it is returned for every image in place of the image's own entry,
    // and it is cached in `sound.AllImagesSound`.
    EXPECT_EQ(ReadImageSound(sound, startup.WindowsDir, "sunset.jpg"), "/sounds/all.mp3");
    EXPECT_EQ(sound.AllImagesSound, "/sounds/all.mp3");
    // Flag1_All_Images applies even to an image with no entry of its own.
    EXPECT_EQ(ReadSoundFlag(sound, startup.WindowsDir, "other.jpg"), 1);
}

TEST_F(WizardSettings, TextRecordHasTheEngineDefaultsAndKeys) {
    saver::ImageTextRecord record;
    // With no [TextRec] section, the record keeps its defaults of flag 0, font size 12, Arial, and
    // empty lines.
    ReadTextRecord(record, startup.WindowsDir, "a.jpg");
    EXPECT_EQ(record.CommonTextFlag, 0);
    EXPECT_EQ(record.HeaderFontSize, 12);
    EXPECT_EQ(record.FooterFontName, "Arial");
    EXPECT_EQ(record.HeaderLines[0], "");

    // Common_FontSize, Common_FontName and Common_Color each hold a header value and a footer
    // value split at the comma. So "14, 10" gives header 14 and footer 10, and "4, 9" gives footer
    // colour 9.
    WriteFile("[TextRec]\nCommonTextFlag= 1\nCommon_HEADER_2=Top\nCommon_FontSize= 14, 10\n"
              "Common_FontName=Courier New,Arial\nCommon_Color= 4, 9\na.jpg_HEADER_0=own\n");
    ReadTextRecord(record, startup.WindowsDir, "a.jpg");
    EXPECT_EQ(record.CommonTextFlag, 1);
    EXPECT_EQ(record.HeaderLines[2], "Top");
    // Because CommonTextFlag is 1, the Common_ keys are read and a.jpg_HEADER_0 is ignored.
    EXPECT_EQ(record.HeaderLines[0], "") << "the common prefix wins over the image's own";
    EXPECT_EQ(record.HeaderFontSize, 14);
    EXPECT_EQ(record.FooterFontSize, 10);
    EXPECT_EQ(record.HeaderFontName, "Courier New");
    EXPECT_EQ(record.FooterColor, 9);
}

}  // namespace
