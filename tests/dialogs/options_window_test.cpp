/*
 * Drives the options dialog's effect boxes, bars, option buttons and close paths, and checks what
 * OK writes to the settings file and the user record. Each test writes the settings file or stores
 * effect types, opens the dialog, acts on controls, and reads back the settings in memory, the
 * file's lines or the user record. Box indices and type numbers differ: kNone, kDiagonal, kZoom
 * and kAll name boxes, while EnabledTypes reports 1-based types taken from the flags. A watcher
 * class counts how often the settings file is put in place, so the test can check that a large
 * file is rewritten only once.
 */
#include "saver/dialogs/options_window.h"

#include "platform/forms/form_button.h"
#include "platform/forms/form_check_box.h"
#include "platform/forms/form_frame.h"
#include "platform/forms/form_label.h"
#include "platform/forms/form_scroll_bar.h"
#include "platform/forms/tab_order.h"
#include "saver/dialogs/about_window.h"
#include "saver/dialogs/int_update_window.h"
#include "saver/dialogs/sel_dir_window.h"
#include "saver/dialogs/set_passwd_window.h"
#include "saverlib/main_settings.h"
#include "saverlib/user_record.h"
#include "tests/dialogs/options_window_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using dialogs::Options;
using dialogs::OptionsVariant;
using testsupport::Boxes;
using testsupport::ClickBox;
using testsupport::kAll;
using testsupport::kDiagonal;
using testsupport::kNone;
using testsupport::kZoom;
using testsupport::Lines;
using testsupport::OptionsWindow;
using testsupport::Range;
using testsupport::Types;
using ::testing::IsSupersetOf;

// Each case stores types, clicks boxes in order, and then compares the checked boxes, the enabled
// types and the written Se lines with SeOption.
TEST_F(OptionsWindow, EffectBoxClicksFollowTheBoxRulesAndOkStoresTheirTypes) {
    struct Case {
        const char* what;
        Types stored;
        std::vector<int> clicks;
        Boxes checked;
        Types enabled;
        const char* seOption;
    };
    // Every box from index 1 upward, which leaves out only box 0, the None box.
    const Boxes allButAll = [] {
        Boxes boxes;
        for (int i = 1; i < saver::kEffectBoxCount; ++i) boxes.insert(i);
        return boxes;
    }();
    const auto without = [](Boxes boxes, std::initializer_list<int> gone) {
        for (int i : gone) boxes.erase(i);
        return boxes;
    };
    // For example, Zoom alone checks box 14, enables type 21 and writes SeOption= 21, while the
    // Diagonal box 8 enables types 18 to 20 and writes SeOption= 18.
    const std::vector<Case> cases{
        {"None clears every other box", {2, 8, 21}, {kNone}, {kNone}, {1}, "SeOption= 21"},
        {"All checks every box", {}, {kAll}, allButAll, Range(2, 25), "SeOption= 99"},
        {"a group box enables all its types", {}, {kDiagonal}, {kDiagonal}, {18, 19, 20}, "SeOption= 18"},
        {"unchecking a box while All unchecks All", {}, {kAll, kZoom}, without(allButAll, {kAll, kZoom}), Range(2, 25, {21}),
         "SeOption= 99"},
        {"unchecking All leaves the others", {}, {kAll, kAll}, without(allButAll, {kAll}), Range(2, 25), "SeOption= 99"},
        {"Zoom alone", {}, {kZoom}, {kZoom}, {21}, "SeOption= 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is rewritten each pass so that lines left by the previous case's OK cannot
        // satisfy this one.
        WriteSettings("[GLOWMAR]\n");
        StoreTypes(c.stored);
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        for (int box : c.clicks) ClickBox(window->Check2[static_cast<std::size_t>(box)]);
        EXPECT_EQ(CheckedBoxes(*window), c.checked);
        EXPECT_EQ(EnabledTypes(), c.enabled);

        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        // OK unloads the dialog, and only then is the file read back.
        EXPECT_TRUE(window->Unloaded());
        std::vector<std::string> expected = EffectLines(c.enabled);
        expected.push_back(c.seOption);
        // IsSupersetOf ignores order and any other lines, so only these keys and their values are
        // checked.
        EXPECT_THAT(Lines(Settings()), IsSupersetOf(expected));
        DeleteUnloaded();
    }
}

// Every stored value differs from the choice made later, and a comment line must survive, so each
// expected line proves that OK wrote it.
TEST_F(OptionsWindow, OkWritesEveryChoiceAsTheNumberLinesOfTheSettingsFile) {
    WriteSettings("; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 8\nDelayFactor= 5\nImgOrder= 3\nEnlargeImage= 0\n"
                  "[csound]\nSoundFileCount= 2\nSoundOff= 0\n");
    StoreTypes({2, 8});
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    // The stored ImgOrder of 3 selects the random option on load and is held as 2 in memory.
    EXPECT_TRUE(window->Ord_Rand_Opt->isChecked()) << "an order other than 1 is random";
    EXPECT_EQ(saver.settings.ImgOrder, 2);

    window->HScroll1_0->setValue(45);
    window->HScroll2->setValue(7);
    EXPECT_EQ(saver.settings.DelayFactor, 7) << "the speed bar sets the speed at once";
    ClickBox(window->Ord_Alpha_Opt);
    EXPECT_EQ(saver.settings.ImgOrder, 1);
    // Ticking Zoom adds type 21 to the stored types 2 and 8, which gives the three Se lines on and
    // SeOption= 99.
    ClickBox(window->Check2[kZoom]);
    // Enlarge goes from 0 to 1, and ticking the sound box Check3 turns the stored SoundOff 0 into
    // SOUNDOFF= 1.
    ClickBox(window->EnlargeImageCheck);
    ClickBox(window->Check3);
    QTest::mouseClick(window->OK_button, Qt::LeftButton);

    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    std::vector<std::string> expected{"; kept",          "DelayOption= 45",       "DelayFactor= 7", "ImgOrder= 1",
                                      "EnlargeImage= 1", "ImgDir=/srv/pictures/", "SeOption= 99",   "SOUNDOFF= 1",
                                      "SoundFileCount= 2"};
    for (const std::string& line : EffectLines({2, 8, 21})) expected.push_back(line);
    const std::vector<std::string> lines = Lines(Settings());
    EXPECT_THAT(lines, IsSupersetOf(expected));
    // The file must hold only the expected lines plus the two section headers, so no key is
    // duplicated or added.
    EXPECT_EQ(lines.size(), expected.size() + 2) << "the two section lines; nothing else";
    EXPECT_TRUE(std::filesystem::exists(saver::UserRecordFileName(saver.settings)));
}

// How often a file of folder was put in place (an atomic replacement ends in a rename onto it).
class Replacements {
public:
    // IN_MOVED_TO fires when a file is renamed into the folder and IN_CLOSE_WRITE when a file
    // written in place is closed; the non-blocking descriptor lets Of drain the queue without
    // waiting.
    explicit Replacements(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Replacements() { close(fd_); }
    // Of reads every queued event and counts those that name the file, keeping count_ across
    // calls; the loop stops once read finds the queue empty and returns -1.
    int Of(const std::string& name) {
        // The buffer is aligned for inotify_event so that the casts below read whole events.
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + got; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len) {
                const auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len > 0 && name == event->name) ++count_;
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// Five thousand header keys make the file large; OK must put it in place once, change keys where
// they stand, and leave the other sections byte for byte.
TEST_F(OptionsWindow, OkRewritesALargeSettingsFileOnceWithTheKeysInPlace) {
    std::string large = "; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 8\nSe003=-1\n[TextRec]\n";
    for (int i = 0; i < 5000; ++i) large += "IMAGE" + std::to_string(i) + ".JPG_HEADER_0=a header line\n";
    large += "[csound]\nSoundFileCount= 2\n";
    WriteSettings(large);
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    window->HScroll1_0->setValue(45);
    // The watcher starts after the dialog has loaded, so only the writes made by OK are counted.
    Replacements replaced(temp.WindowsFolder());
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    EXPECT_EQ(replaced.Of("GLOWMAR.INI"), 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    // DelayOption and Se003 keep their places with the values OK writes, and DelayFactor follows
    // them as the first key added to the section.
    std::string expected = "; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 45\nSe003= 0\nDelayFactor=";
    const std::string bytes = Settings();
    ASSERT_TRUE(bytes.starts_with(expected)) << bytes.substr(0, 200);
    const std::size_t texts = bytes.find("[TextRec]\n");
    ASSERT_NE(texts, std::string::npos);
    // Everything from [TextRec] onward must match the original, with only SOUNDOFF= 0 appended to
    // the [csound] section.
    EXPECT_EQ(bytes.substr(texts), large.substr(large.find("[TextRec]\n"), large.find("[csound]") - large.find("[TextRec]\n")) +
                                       "[csound]\nSoundFileCount= 2\nSOUNDOFF= 0\n");
}

// Every way of closing must unload the dialog, drop SettingsDialogOpen from -1 to 0, and leave the
// file and user record untouched despite the changes made.
TEST_F(OptionsWindow, CancelEscapeAndTheCloseBoxWriteNothing) {
    WriteSettings("[GLOWMAR]\nDelayOption= 8\nSe004=-1\n");
    const std::string before = Settings();
    const std::vector<std::pair<const char*, std::function<void(Options&)>>> ways{
        {"Cancel", [](Options& w) { QTest::mouseClick(w.Cancel_button, Qt::LeftButton); }},
        {"Escape", [](Options& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](Options& w) { w.close(); }},
    };
    for (const auto& [what, close] : ways) {
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(state.SettingsDialogOpen, -1);
        window->HScroll1_0->setValue(60);
        ClickBox(window->Check2[kAll]);
        close(*window);
        EXPECT_TRUE(window->Unloaded()) << what;
        EXPECT_EQ(state.SettingsDialogOpen, 0) << what;
        EXPECT_EQ(Settings(), before) << what;
        EXPECT_FALSE(std::filesystem::exists(saver::UserRecordFileName(saver.settings))) << what;
        DeleteUnloaded();
        EXPECT_TRUE(window.isNull());
    }
}

// The time is padded with nine spaces at load and ten after a bar change, so the value 5 shows as
// ten spaces and then 5.
TEST_F(OptionsWindow, DisplayTimeShowsNineBlanksAtLoadAndTenOnChange) {
    struct Case {
        const char* stored;
        int bar;
        const char* shown;
    };
    // A stored 1 shows as 2, a stored 250 as 180 and a missing key as 8; OK then writes the value
    // the bar holds.
    for (const Case& c : {Case{"DelayOption= 8", 8, "         8"}, Case{"DelayOption= 1", 2, "         2"},
                          Case{"DelayOption= 250", 180, "         180"}, Case{"", 8, "         8"}}) {
        SCOPED_TRACE(c.stored);
        WriteSettings(std::string("[GLOWMAR]\n") + c.stored + "\n");
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->HScroll1_0->value(), c.bar);
        EXPECT_EQ(window->DispTime_0->text(), c.shown);
        window->HScroll1_0->setValue(5);
        EXPECT_EQ(window->DispTime_0->text(), "          5");
        // Moving the bar back to the loaded value still gives ten spaces, so the padding depends
        // on how the text was set, not on the value.
        window->HScroll1_0->setValue(c.bar);
        EXPECT_EQ(window->DispTime_0->text().toStdString(), "          " + std::to_string(c.bar));
        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        EXPECT_THAT(Lines(Settings()), ::testing::Contains("DelayOption= " + std::to_string(c.bar)));
        DeleteUnloaded();
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << "a stored time out of range opens the dialog all the same";
}

// A box is ticked only when its stored value is exactly 1, so 2 and -1 leave it clear. The sound
// box is shown only when SoundFileCount is above zero, yet OK writes SOUNDOFF in every case.
TEST_F(OptionsWindow, BoxesTakeOnlyAStoredOneAndAHiddenSoundBoxIsStillWritten) {
    struct Case {
        const char* enlarge;
        const char* soundOff;
        const char* soundFiles;
        bool checked;
        bool soundBoxShown;
    };
    for (const Case& c : {Case{"1", "1", "", true, false}, Case{"0", "0", "3", false, true}, Case{"2", "-1", "1", false, true},
                          Case{"1", "1", "0", true, false}}) {
        SCOPED_TRACE(std::string(c.enlarge) + "/" + c.soundOff + "/" + c.soundFiles);
        WriteSettings(std::string("[GLOWMAR]\nEnlargeImage=") + c.enlarge + "\n[csound]\nSoundOff=" + c.soundOff +
                      "\nSoundFileCount=" + c.soundFiles + "\n");
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->EnlargeImageCheck->isChecked(), c.checked);
        EXPECT_EQ(window->Check3->isChecked(), c.checked);
        EXPECT_EQ(window->Check3->isVisible(), c.soundBoxShown);
        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        const std::string value = c.checked ? " 1" : " 0";
        EXPECT_THAT(Lines(Settings()), IsSupersetOf({"EnlargeImage=" + value, "SOUNDOFF=" + value}));
        DeleteUnloaded();
    }
}

// Only DisableIntUpdate=1 hides Command6, while 0 and 2 leave it visible.
TEST_F(OptionsWindow, DisableIntUpdateHidesTheWebUpdateButton) {
    for (const auto& [stored, shown] : {std::pair{"1", false}, {"0", true}, {"2", true}}) {
        WriteSettings(std::string("[GLOWMAR]\nDisableIntUpdate=") + stored + "\n");
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Command6->isVisible(), shown) << stored;
        window->Unload();
        DeleteUnloaded();
    }
}

// With HideEffectsList=1 and the no-effects variant, Frame6 is hidden, yet the stored type 8 still
// goes through the box rules, and OK writes Se001 and Se007 on, Se000 off and SeOption= 2.
TEST_F(OptionsWindow, WithoutEffectsTheHiddenBoxesStillPassThroughTheRules) {
    WriteSettings("[GLOWMAR]\nHideEffectsList=1\n");
    StoreTypes({8});
    QPointer<Options> window = Open(OptionsVariant::OptionsNoEffects);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), "OptionsNoEffects");
    EXPECT_EQ(window->windowTitle(), "Options");
    EXPECT_FALSE(window->Frame6->isVisible());
    // 3720 twips is the variant's height when it has no Settings lines.
    EXPECT_EQ(window->HeightTwips(), 3720) << "no Settings lines";
    EXPECT_EQ(window->size(), QSize(624, 248));
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    EXPECT_THAT(Lines(Settings()), IsSupersetOf({"Se001=-1", "Se007=-1", "Se000= 0", "SeOption= 2"}));
}

TEST_F(OptionsWindow, OnlyTheShortVariantLosesHeightAndOnlyWhenItsFirstFourLinesAreEmpty) {
    struct Case {
        OptionsVariant variant;
        std::size_t line;  // the one Settings line set, or none
        int height;
    };
    for (const Case& c : {Case{OptionsVariant::OptionsNoEffects, 4, 3720}, Case{OptionsVariant::OptionsNoEffects, 3, 4920},
                          Case{OptionsVariant::Options, 99, 6630}}) {
        // Project is reset each pass so that only this case's line is set.
        saver.Project = {};
        if (c.line < saver::kSettingsCaptionCount) SetSettingsLine(c.line, "A line");
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->HeightTwips(), c.height) << c.line;
        window->Unload();
        DeleteUnloaded();
    }
}

// A record with PasswordProtect 1 ticks SetProt and enables SetPass; OK keeps protection at 1 only
// with a non-empty password, writes 0 with an empty one, and leaves the password as stored.
TEST_F(OptionsWindow, OkStoresProtectionOnlyWithAPassword) {
    struct Case {
        const char* password;
        std::int16_t stored;
    };
    for (const Case& c : {Case{"", 0}, Case{"secret", 1}}) {
        saver::UserRecordState record;
        ASSERT_TRUE(saver::SetSaverPassword(record, c.password));
        record.PasswordProtect = 1;
        ASSERT_TRUE(saver::WriteUserRecord(record, saver.settings));
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->SetProt->isChecked());
        EXPECT_TRUE(window->SetPass->isEnabled());
        EXPECT_TRUE(window->Frame2->isHidden()) << "the user cannot reach it here";
        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        saver::UserRecordState read;
        saver::ReadUserRecord(read, saver.settings);
        EXPECT_EQ(read.PasswordProtect, c.stored) << c.password;
        EXPECT_EQ(read.SaverPassword, record.SaverPassword);
        DeleteUnloaded();
    }
}

TEST_F(OptionsWindow, AUserRecordThatCannotBeWrittenIsReportedAndTheKeysAreWritten) {
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    // A folder at the user record's path makes the write fail; OK reports one message, still
    // writes the settings keys and unloads the dialog.
    std::filesystem::create_directories(saver::UserRecordFileName(saver.settings));
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error while writing user record"});
    EXPECT_THAT(Lines(Settings()), IsSupersetOf({"DelayOption= 8", "SOUNDOFF= 0"}));
    EXPECT_TRUE(window->Unloaded());
}

// The warning comes before the window opens at 8 or 4 colour bits in the full and no-effects
// variants, but not at 16 bits and not in the custom variant even at 8.
TEST_F(OptionsWindow, AFewColoursAreWarnedOfBeforeTheWindowOpens) {
    const std::string warning =
        "Your display property is set to 256 colors or less.Not all transition effects will work with this setting."
        "The wallpaper image may also experience color distortion.You can increase the display color property from the "
        "Control Panel.";
    struct Case {
        std::int16_t bits;
        OptionsVariant variant;
        bool warned;
    };
    for (const Case& c : {Case{8, OptionsVariant::Options, true}, Case{4, OptionsVariant::OptionsNoEffects, true},
                          Case{16, OptionsVariant::Options, false}, Case{8, OptionsVariant::CustomOptions, false}}) {
        ColorDepthBits = c.bits;
        // Only the messages after this count are compared, because earlier cases' messages stay in
        // the recorder.
        const std::size_t before = messages.Texts().size();
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window) << "the dialog opens after the warning";
        const std::vector<std::string> texts = messages.Texts();
        const std::vector<std::string> shown(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        EXPECT_EQ(shown, c.warned ? std::vector<std::string>{warning} : std::vector<std::string>{}) << c.bits;
        window->Unload();
        DeleteUnloaded();
    }
}

}  // namespace
