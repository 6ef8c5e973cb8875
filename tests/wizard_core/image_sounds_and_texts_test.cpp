/*
 * Tests that WriteImageSoundsAndTexts rebuilds the saver's GLOWMAR.INI in the home folder from two
 * sources: the wizard's sound choices and the TextRec keys in the wizard's settings file. It keeps
 * only keys for files found in the picture folder. The fixture seeds that folder and a saver file
 * that holds stale keys. Each golden case writes wizard texts, runs its choose step, calls the
 * writer and compares the file section by section. Other tests read texts back with the engine's
 * reader, and cover colliding names, a cancel and an unwritable file.
 */
#include "wizard/core/image_sounds_and_texts.h"

#include "platform/files/profile_file.h"
#include "saverlib/text_routines.h"
#include "saverlib/text_sections.h"
#include "tests/support/temp_folder.h"
#include "wizard/core/saver_key_writers.h"
#include "wizard/core/sound_list.h"
#include "wizard/core/wizard_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

namespace {

using namespace wizard;

// Section name -> its lines, sorted: the folder's listing order decides the order of the keys.
using Sections = std::map<std::string, std::vector<std::string>>;

// Lines before any header collect under the empty name, and blank lines are skipped. So
// "[A]\nk=1\n" gives {"[A]": {"k=1"}}.
Sections ReadSections(const std::string& bytes) {
    Sections sections;
    std::istringstream in(bytes);
    std::string line, current;
    while (std::getline(in, line)) {
        if (line.starts_with("[")) {
            current = line;
            // A repeated header fails the test here, yet its lines still merge into the one entry.
            EXPECT_EQ(sections.count(current), 0u) << "one " << current << " section";
            // Creates the entry even if no key follows, so an empty section still shows in the
            // comparison.
            sections[current];
        } else if (!line.empty()) {
            sections[current].push_back(line);
        }
    }
    // Sorting makes the comparison ignore the order of the keys, which follows the folder listing.
    for (auto& [name, lines] : sections) std::sort(lines.begin(), lines.end());
    return sections;
}

// Texts are written under TextRec before choose runs. expected holds each section's lines already
// sorted, as ReadSections returns them.
struct GoldenCase {
    const char* name;
    std::function<void(WizardContext&)> choose;  // sounds, mode
    std::vector<std::pair<std::string, std::string>> wizardTexts;  // TextRec of pelmora.ini
    Sections expected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

class ImageSoundsAndTexts : public ::testing::TestWithParam<GoldenCase> {
protected:
    // The seeded saver file carries csound and TextRec keys for old.jpg, a file not in pics. No
    // case expects them back, so the writer must replace those sections rather than add to them.
    ImageSoundsAndTexts() {
        wizard.startup.WindowsDir = saver::GetWindowsDir();
        wizard.startup.HomeDir = temp.File("home/");
        folder = temp.File("pics/");
        std::filesystem::create_directories(wizard.startup.WindowsDir);
        std::filesystem::create_directories(wizard.startup.HomeDir);
        std::filesystem::create_directories(folder);
        // Besides the pictures, notes.txt and show.exe show which names gain keys only in some
        // cases.
        for (const char* name : {"a.jpg", "b.jpg", "c.bmp", "d.avi", "e.gif", "notes.txt", "show.exe"})
            temp.Write("pics/" + std::string(name), "x");
        temp.Write("home/GLOWMAR.INI",
                   "[GLOWMAR]\nImgDir=/pics/\n[csound]\nold.jpg=/x/old.wav\nSOUNDOFF= 1\n[TextRec]\nold.jpg_HEADER_0=gone\n");
    }
    // The saver's own file, named the way the code under test names it, for tests that read single
    // keys.
    std::string SaverFile() const { return KeyFileName(wizard.startup.HomeDir, kSaverName); }

    testsupport::TempFolder temp;
    WizardContext wizard;
    std::string folder;
};

TEST_P(ImageSoundsAndTexts, LeavesTheKeysTheEngineReads) {
    const GoldenCase& c = GetParam();
    // Texts go into the wizard's settings file first, because the writer reads them from there.
    for (const auto& [key, value] : c.wizardTexts)
        ASSERT_TRUE(platform::WriteProfileString("TextRec", key, value, WizardSettingsFile(wizard.startup.WindowsDir)));
    c.choose(wizard);
    // An empty callback means no pumping and no cancel during the write.
    ASSERT_TRUE(WriteImageSoundsAndTexts(wizard, folder, {}));
    EXPECT_EQ(ReadSections(temp.Read("home/GLOWMAR.INI")), c.expected);
}

// The [GLOWMAR] section keeps ImgDir alone in every case.
const std::vector<std::string> kMain{"ImgDir=/pics/"};
// Written even when no CommonTextFlag was set, as the first case shows with no wizard texts at
// all.
const std::vector<std::string> kNoCommonText{"CommonTextFlag= 0"};

INSTANTIATE_TEST_SUITE_P(
    Builds, ImageSoundsAndTexts,
    ::testing::Values(
        GoldenCase{"AllImagesSoundOnly",
                   [](WizardContext& w) { SetAllImagesSound(w.sound, "/snd/beep.wav", 1); },
                   {},
                   {{"[GLOWMAR]", kMain},
                    {"[csound]", {"AllImageFiles=beep.wav", "Flag1_All_Images= 1"}},
                    {"[TextRec]", kNoCommonText}}},
        GoldenCase{"SoundsOnTwoOfFiveImages",
                   [](WizardContext& w) {
                       // Loop flag 0 comes out as "Flag1_a.jpg= 0", and the sound keeps only its
                       // file name, x.wav.
                       ASSERT_EQ(AddImageSound(w.sound, "a.jpg", "/snd/x.wav", 0), ImageSoundResult::Added);
                       // The folder holds d.avi, yet the keys come out as D.AVI. Names therefore
                       // match regardless of case and keep the spelling they were added with.
                       ASSERT_EQ(AddImageSound(w.sound, "D.AVI", "/snd/y.mid", 1), ImageSoundResult::Added);
                       // gone.jpg is not in the folder, so its sound gets no keys.
                       ASSERT_EQ(AddImageSound(w.sound, "gone.jpg", "/snd/z.wav", 1), ImageSoundResult::Added);
                   },
                   {{"a.jpg_HEADER_0", "Hello"}, {"e.gif_FontSize", " 14, 12"}, {"notes.txt_HEADER_0", "not media"}},
                   {{"[GLOWMAR]", kMain},
                    {"[csound]", {"D.AVI=y.mid", "Flag1_D.AVI= 1", "Flag1_a.jpg= 0", "a.jpg=x.wav"}},
                    {"[TextRec]", {"CommonTextFlag= 0", "a.jpg_HEADER_0=Hello", "e.gif_FontSize= 14, 12"}}}},
        GoldenCase{"ProjectorModeTakesTheProjectorFileAlone",
                   [](WizardContext& w) {
                       // With FlashMode -1 and the projector file named, only show.exe keeps its
                       // sound and text. a.jpg's are dropped even though the file exists.
                       w.settings.FlashMode = -1;
                       w.settings.FlashFileName = "SHOW.EXE";
                       ASSERT_EQ(AddImageSound(w.sound, "show.exe", "/snd/z.mp3", 1), ImageSoundResult::Added);
                       ASSERT_EQ(AddImageSound(w.sound, "a.jpg", "/snd/x.wav", 0), ImageSoundResult::Added);
                   },
                   {{"show.exe_FOOTER_2", "Bye"}, {"a.jpg_HEADER_0", "Hello"}},
                   {{"[GLOWMAR]", kMain},
                    {"[csound]", {"Flag1_show.exe= 1", "show.exe=z.mp3"}},
                    {"[TextRec]", {"CommonTextFlag= 0", "show.exe_FOOTER_2=Bye"}}}},
        GoldenCase{"AllImagesSoundThenOneImage",
                   [](WizardContext& w) {
                       // Once the all-images sound is cleared and the count reset, the expected
                       // file has no AllImageFiles key, only b.jpg's keys.
                       SetAllImagesSound(w.sound, "/snd/beep.wav", 1);
                       // The sound dialog's "this image" choice after an all-images one.
                       w.sound.AllImagesSound.clear();
                       w.sound.SoundCount = 0;
                       ASSERT_EQ(AddImageSound(w.sound, "b.jpg", "/snd/b.wav", 0), ImageSoundResult::Added);
                   },
                   {},
                   {{"[GLOWMAR]", kMain}, {"[csound]", {"Flag1_b.jpg= 0", "b.jpg=b.wav"}}, {"[TextRec]", kNoCommonText}}},
        GoldenCase{"CommonTextsOnceForAllImages",
                   [](WizardContext&) {},
                   {{"CommonTextFlag", " 1"}, {"Common_HEADER_0", "For all"}, {"a.jpg_HEADER_0", "Own"}},
                   {{"[GLOWMAR]", kMain}, {"[TextRec]", {"CommonTextFlag= 1", "Common_HEADER_0=For all"}}}},
        GoldenCase{"TextsPerImage",
                   [](WizardContext&) {},
                   {{"CommonTextFlag", " 0"}, {"Common_HEADER_0", "For all"}, {"a.jpg_HEADER_0", "\" Own \""}},
                   {{"[GLOWMAR]", kMain}, {"[TextRec]", {"CommonTextFlag= 0", "a.jpg_HEADER_0=\" Own \""}}}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// Leading and trailing blanks, quotes and a long line of two-byte characters are written for two
// names. They must come back unchanged through the saver's reader on the rebuilt file.
TEST_F(ImageSoundsAndTexts, TextsReadBackByTheEngineAsTyped) {
    saver::ImageTextRecord record;
    record.HeaderLines = {" leading", "trailing ", "\"quoted\""};
    std::string accented;  // as many characters as the text dialog's box takes
    // 80 copies of a two-byte sequence give 160 bytes.
    for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";
    record.FooterLines = {"'single'", "plain", accented};
    temp.Write("pics/Plage [2].jpg", "x");  // brackets inside a key read back whole
    for (const char* name : {"a.jpg", "Plage [2].jpg"})
        ASSERT_TRUE(WriteTextRecord(record, wizard.startup.WindowsDir, name, kWizardName));
    ASSERT_TRUE(WriteImageSoundsAndTexts(wizard, folder, {}));
    for (const char* name : {"a.jpg", "Plage [2].jpg"}) {
        // A fresh context per name keeps one read from leaking into the next check.
        saver::SaverContext engine;  // the engine's reader on the saver's file
        engine.settings.AppName = kSaverName;
        saver::ReadTextRecord(engine, wizard.startup.HomeDir, name);
        EXPECT_EQ(engine.sound.TextRecord.HeaderLines, record.HeaderLines) << name;
        EXPECT_EQ(engine.sound.TextRecord.FooterLines, record.FooterLines) << name;
    }
}

// Names the settings files cannot tell apart carry no keys of their own: each would be the other
// file's. A name that is another's loop-flag key loses only the sounds of both.
TEST_F(ImageSoundsAndTexts, NamesWhoseKeysAreAnothersCarryNone) {
    // A.jpg differs from a.jpg only in case, and Flag1_b.jpg is named like b.jpg's loop-flag key.
    for (const char* name : {"A.jpg", "Flag1_b.jpg"}) temp.Write("pics/" + std::string(name), "x");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"a.jpg_HEADER_0", "Little a"}, {"b.jpg_HEADER_0", "Bee"}, {"Flag1_b.jpg_HEADER_0", "Flag"}, {"c.bmp_HEADER_0", "Sea"}})
        ASSERT_TRUE(platform::WriteProfileString("TextRec", key, value, WizardSettingsFile(wizard.startup.WindowsDir)));
    // Expected outcome: a.jpg loses both its sound and its text, Flag1_b.jpg and b.jpg lose their
    // sounds but keep their texts, and only c.bmp keeps both.
    ASSERT_EQ(AddImageSound(wizard.sound, "a.jpg", "/snd/a.wav", 1), ImageSoundResult::Added);
    ASSERT_EQ(AddImageSound(wizard.sound, "Flag1_b.jpg", "/snd/f.wav", 0), ImageSoundResult::Added);
    ASSERT_EQ(AddImageSound(wizard.sound, "b.jpg", "/snd/b.wav", 1), ImageSoundResult::Added);
    ASSERT_EQ(AddImageSound(wizard.sound, "c.bmp", "/snd/c.wav", 1), ImageSoundResult::Added);
    ASSERT_TRUE(WriteImageSoundsAndTexts(wizard, folder, {}));
    EXPECT_EQ(ReadSections(temp.Read("home/GLOWMAR.INI")),
              (Sections{{"[GLOWMAR]", kMain},
                        {"[csound]", {"Flag1_c.bmp= 1", "c.bmp=c.wav"}},
                        {"[TextRec]", {"CommonTextFlag= 0", "Flag1_b.jpg_HEADER_0=Flag", "b.jpg_HEADER_0=Bee", "c.bmp_HEADER_0=Sea"}}}));
}

TEST_F(ImageSoundsAndTexts, CancelKeepsTheFilesHandledSoFar) {
    ASSERT_TRUE(platform::WriteProfileString("TextRec", "CommonTextFlag", " 1", WizardSettingsFile(wizard.startup.WindowsDir)));
    int pumped = 0;
    // The pump sets CancelBuild on its first call. Exactly one pump and a true result show that
    // the writer stops early yet still saves the file.
    ASSERT_TRUE(WriteImageSoundsAndTexts(wizard, folder, [&] {
        ++pumped;
        wizard.build.CancelBuild = -1;
    }));
    EXPECT_EQ(pumped, 1);
    // The stale old.jpg sound is gone even after the cancel.
    EXPECT_EQ(platform::ReadProfileString("csound", "old.jpg", 81, SaverFile()), "") << "the sections are rebuilt all the same";
}

TEST_F(ImageSoundsAndTexts, SaysWhenTheFileCannotBeWritten) {
    // This home folder was never created, so the saver file cannot be written and the writer must
    // return false.
    wizard.startup.HomeDir = temp.File("missing/");
    EXPECT_FALSE(WriteImageSoundsAndTexts(wizard, folder, {}));
}

}  // namespace
