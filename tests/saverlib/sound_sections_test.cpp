/*
 * Tests the readers and writers of the [csound] and [TextRec] sections of the settings file, and
 * the SplitPair helper. The fixture points WindowsDir at the temporary windows folder and sets the
 * app name and the image folder. WriteSettings then seeds windows/GLOWMAR.INI, which each reader
 * parses. The helpers preset their out values, so a test can see whether a reader overwrote them.
 * Texts goes through ReadTextRecord into context.sound.TextRecord, so each call changes the record
 * that an earlier call returned by reference.
 */
#include "saverlib/sound_sections.h"

#include "saverlib/main_settings.h"
#include "saverlib/text_routines.h"
#include "saverlib/text_sections.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace saver;

class SoundSections : public ::testing::Test {
protected:
    // Relative sound names are joined to ImageDir. AllImagesSoundServesEveryImage shows this:
    // "beep.wav" reads back as "/pics/beep.wav".
    SoundSections() {
        context.settings.WindowsDir = GetWindowsDir();
        context.settings.AppName = "glowmar";
        context.settings.ImageDir = "/pics/";
    }
    void WriteSettings(const std::string& body) const { temp.Write("windows/GLOWMAR.INI", body); }
    // The preset "unchanged" shows whether ReadImageSound writes the path. Every test here expects
    // it replaced, with "" when no key is found.
    std::string Sound(const std::string& image) {
        std::string path = "unchanged";
        ReadImageSound(context, context.settings.WindowsDir, image, path);
        return path;
    }
    // The preset -7 shows whether the flag is written. With no file it comes back 0.
    std::int16_t Flag(const std::string& image) const {
        std::int16_t flag = -7;
        ReadSoundFlag(context, context.settings.WindowsDir, image, flag);
        return flag;
    }
    // The result refers into context, so it holds only until the next Texts call fills the record
    // again.
    const ImageTextRecord& Texts(const std::string& image) {
        ReadTextRecord(context, context.settings.WindowsDir, image);
        return context.sound.TextRecord;
    }

    testsupport::TempFolder temp;
    SaverContext context;
};

// With no settings file every reader resets its value: the presets 5 and 1 fall to 0, and sounds
// and flags come back empty or zero. The text record takes its defaults: 12-point Arial, style 0,
// colour 0 and location 0 for both halves.
TEST_F(SoundSections, NoFileGivesTheDefaults) {
    context.sound.SoundFileCount = 5;
    context.sound.SoundOff = 1;
    ReadSoundFileCount(context, context.settings.WindowsDir);
    ReadSoundOff(context, context.settings.WindowsDir);
    EXPECT_EQ(context.sound.SoundFileCount, 0);
    EXPECT_EQ(context.sound.SoundOff, 0);
    EXPECT_EQ(Sound("A.JPG"), "");
    EXPECT_EQ(context.sound.AllImagesSound, "");
    EXPECT_EQ(Flag("A.JPG"), 0);

    const ImageTextRecord& record = Texts("A.JPG");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(record.HeaderLines[i], "");
        EXPECT_EQ(record.FooterLines[i], "");
        EXPECT_EQ(record.HeaderStyle[i], 0);
        EXPECT_EQ(record.FooterStyle[i], 0);
    }
    EXPECT_EQ(record.HeaderFontSize, 12);
    EXPECT_EQ(record.FooterFontSize, 12);
    EXPECT_EQ(record.HeaderFontName, "Arial");
    EXPECT_EQ(record.FooterFontName, "Arial");
    EXPECT_EQ(record.HeaderColor, 0);
    EXPECT_EQ(record.HeaderLocation, 0);
    EXPECT_EQ(record.FooterLocation, 0);
}

// The section and key names match in any case: the section is written [CSOUND] here and [csound]
// elsewhere. A blank after "=" is allowed before a number.
TEST_F(SoundSections, SwitchesAreReadWhateverTheKeyCase) {
    WriteSettings("[CSOUND]\nsoundfilecount= 3\nSOUNDOFF= 1\n");
    ReadSoundFileCount(context, context.settings.WindowsDir);
    ReadSoundOff(context, context.settings.WindowsDir);
    EXPECT_EQ(context.sound.SoundFileCount, 3);
    EXPECT_EQ(context.sound.SoundOff, 1);
}

// AllImageFiles takes precedence over an image's own key and flag. A.JPG has /s/a.mid and flag 0,
// yet gets beep.wav and flag 1. The path is joined to ImageDir, while AllImagesSound keeps the raw
// value.
TEST_F(SoundSections, AllImagesSoundServesEveryImage) {
    WriteSettings("[csound]\nAllImageFiles=beep.wav\nFlag1_All_Images= 1\nA.JPG=/s/a.mid\nFlag1_A.JPG= 0\n");
    EXPECT_EQ(Sound("A.JPG"), "/pics/beep.wav");
    EXPECT_EQ(Sound("B.JPG"), "/pics/beep.wav");
    EXPECT_EQ(context.sound.AllImagesSound, "beep.wav");
    EXPECT_EQ(Flag("A.JPG"), 1);
    EXPECT_EQ(Flag("ANY.GIF"), 1);
}

// A 110-character value ("/" + 100 + "/loop.wav") comes back entire, both per image and for
// AllImageFiles. Unlike the text lines, sound paths are not cut at 80 characters.
TEST_F(SoundSections, SoundPathsAreReadWhole) {
    const std::string sound = "/" + std::string(100, 's') + "/loop.wav";
    WriteSettings("[csound]\nA.JPG=" + sound + "\n");
    EXPECT_EQ(Sound("A.JPG"), sound);
    WriteSettings("[csound]\nAllImageFiles=" + sound + "\n");
    EXPECT_EQ(Sound("B.JPG"), sound);
    EXPECT_EQ(context.sound.AllImagesSound, sound);
}

// A value starting with "/" is used as written. Any other value is prefixed with ImageDir, even
// "0", which becomes "/pics/0". An image with no key gets "", and the loop flag is 0 when its
// Flag1_ key is absent.
TEST_F(SoundSections, EachImageHasItsOwnSoundAndLoopFlag) {
    WriteSettings("[csound]\nA.JPG=/s/a.mid\nB.JPG=b.mp3\nFlag1_B.JPG= 1\nC.JPG=0\n");
    const std::pair<const char*, const char*> sounds[] = {
        {"A.JPG", "/s/a.mid"}, {"B.JPG", "/pics/b.mp3"}, {"C.JPG", "/pics/0"}, {"D.JPG", ""}};
    for (const auto& [image, path] : sounds) EXPECT_EQ(Sound(image), path) << image;
    EXPECT_EQ(context.sound.AllImagesSound, "");
    EXPECT_EQ(Flag("A.JPG"), 0);
    EXPECT_EQ(Flag("B.JPG"), 1);
}

// Each writer touches only its own key. The comment line and the [GLOWMAR] section stay, nullopt
// removes B.JPG, and an empty view keeps AllImageFiles with no value. New keys are appended at the
// end of [csound] in call order, with numbers written after "= ". WriteSoundOff only queues its
// key in the KeyBatch, which reaches the file on Commit.
TEST_F(SoundSections, WritersChangeOnlyTheirKeys) {
    WriteSettings("[GLOWMAR]\nSeOption= 2\n[csound]\n; kept\nA.JPG=a.mid\nB.JPG=b.mid\n");
    WriteSoundEntry(context, "A.JPG", std::string_view("c.mp3"));
    WriteSoundEntry(context, "B.JPG", std::nullopt);
    WriteSoundEntry(context, "AllImageFiles", std::string_view(""));
    WriteSoundFlag(context, "Flag1_A.JPG", 1);
    context.sound.SoundOff = 0;
    KeyBatch keys = EngineKeys(context.settings);
    WriteSoundOff(keys, context);
    EXPECT_TRUE(keys.Commit());
    EXPECT_EQ(temp.Read("windows/GLOWMAR.INI"),
              "[GLOWMAR]\nSeOption= 2\n[csound]\n; kept\nA.JPG=c.mp3\nAllImageFiles=\nFlag1_A.JPG= 1\nSOUNDOFF= 0\n");
}

// CommonTextFlag 1 makes the Common_ keys supply the text, so A.JPG's own header and font sizes
// are ignored. A header line keeps its comma ("Welcome, all"), while FontSize "20, 8" is split
// into header 20 and footer 8.
TEST_F(SoundSections, CommonGroupWinsOverTheImageGroup) {
    WriteSettings(
        "[TextRec]\nCommonTextFlag= 1\nCommon_HEADER_0=Welcome, all\nCommon_FOOTER_2=bye\nCommon_FontSize= 20, 8\n"
        "A.JPG_HEADER_0=mine\nA.JPG_FontSize= 30, 30\n");
    const ImageTextRecord& record = Texts("A.JPG");
    EXPECT_EQ(record.CommonTextFlag, 1);
    EXPECT_EQ(record.HeaderLines[0], "Welcome, all");
    EXPECT_EQ(record.FooterLines[2], "bye");
    EXPECT_EQ(record.HeaderFontSize, 20);
    EXPECT_EQ(record.FooterFontSize, 8);
}

// With flag 2 the image's own keys are used and Common_HEADER_0 is ignored. Pair values split at
// the first comma. An empty half keeps its default, so ",9" gives header 12 and footer 9. A single
// value sets only the header half: "14" for B.JPG, and Location "2" for A.JPG. Style_n sets the
// header and footer style of line n.
TEST_F(SoundSections, ImageGroupPairsKeepTheDefaultOfAnEmptyHalf) {
    WriteSettings(
        "[TextRec]\nCommonTextFlag= 2\nCommon_HEADER_0=not used\n"
        "A.JPG_HEADER_1=one\nA.JPG_FontSize=,9\nA.JPG_FontName=Times New Roman,Arial Black\nA.JPG_Style_0= 1, 0\n"
        "A.JPG_Style_2=,1\nA.JPG_Color= 12, 4\nA.JPG_Location= 2\n"
        "B.JPG_FontSize=14\n");
    const ImageTextRecord& a = Texts("A.JPG");
    EXPECT_EQ(a.HeaderLines[0], "");
    EXPECT_EQ(a.HeaderLines[1], "one");
    EXPECT_EQ(a.HeaderFontSize, 12);
    EXPECT_EQ(a.FooterFontSize, 9);
    EXPECT_EQ(a.HeaderFontName, "Times New Roman");
    EXPECT_EQ(a.FooterFontName, "Arial Black");
    EXPECT_EQ(a.HeaderStyle, (std::array<std::int16_t, 3>{1, 0, 0}));
    EXPECT_EQ(a.FooterStyle, (std::array<std::int16_t, 3>{0, 0, 1}));
    EXPECT_EQ(a.HeaderColor, 12);
    EXPECT_EQ(a.FooterColor, 4);
    EXPECT_EQ(a.HeaderLocation, 2);
    EXPECT_EQ(a.FooterLocation, 0);

    // Nothing of the previous image carries over.
    const ImageTextRecord& b = Texts("B.JPG");
    EXPECT_EQ(b.HeaderLines[1], "");
    EXPECT_EQ(b.HeaderFontSize, 14);
    EXPECT_EQ(b.FooterFontSize, 12);
    EXPECT_EQ(b.HeaderFontName, "Arial");
    EXPECT_EQ(b.HeaderStyle[0], 0);
    EXPECT_EQ(b.HeaderColor, 0);
    EXPECT_EQ(b.HeaderLocation, 0);
}

// A read holds 80 characters, whatever their bytes: every line the text dialog takes comes back whole.
TEST_F(SoundSections, ALineReadsBackAsEightyCharactersNotBytes) {
    std::string accented, emoji;
    // The accented string is 160 bytes but 80 characters, so a byte count would halve it. HEADER_1
    // adds "xyz" after the 80th character and loses it.
    for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";
    for (int i = 0; i < 40; ++i) emoji += "\xF0\x9F\x8C\x8A";
    WriteSettings("[TextRec]\nA.JPG_HEADER_0=" + accented + "\nA.JPG_HEADER_1=" + accented + "xyz\nA.JPG_FOOTER_0=" + emoji +
                  "\nA.JPG_FOOTER_1=" + std::string(81, 'x') + "\n");
    const ImageTextRecord& record = Texts("A.JPG");
    EXPECT_EQ(record.HeaderLines[0], accented);
    EXPECT_EQ(record.HeaderLines[1], accented) << "a longer value is cut at its 80th character";
    EXPECT_EQ(record.FooterLines[0], emoji);
    // 81 one-byte characters come back as 80, the same cut as for the wider characters.
    EXPECT_EQ(record.FooterLines[1], std::string(80, 'x'));
}

// Only the first comma splits, and blanks stay on both halves. Without a comma the whole text is
// the first half and the second half is emptied. In every case both outputs are overwritten, so
// the presets "x" and "y" never survive.
TEST(SplitPair, SplitsAtTheFirstComma) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {" 14, 9", " 14", " 9"}, {"14", "14", ""}, {",9", "", "9"}, {"a,b,c", "a", "b,c"}, {"", "", ""}, {",", "", ""}};
    for (const auto& [text, first, second] : cases) {
        std::string a = "x", b = "y";
        SplitPair(text, a, b);
        EXPECT_EQ(a, first) << text;
        EXPECT_EQ(b, second) << text;
    }
}

}  // namespace
