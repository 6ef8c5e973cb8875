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
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/screenshot.h"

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
using ::testing::IsSupersetOf;

using Types = std::set<int>;
using Boxes = std::set<int>;

constexpr int kNone = 0, kDiagonal = 8, kZoom = 14, kAll = 17;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A click on the box itself: a check box takes clicks only on its mark and caption.
void ClickBox(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

Types Range(int from, int to, const Types& without = {}) {
    Types types;
    for (int t = from; t <= to; ++t)
        if (!without.count(t)) types.insert(t);
    return types;
}

// The engine's dialogs over a fresh Windows folder, with recorders for message boxes and the
// desktop's opener; the effect entries are those the start-up read.
class OptionsWindow : public testsupport::DialogFixture {
protected:
    void WriteSettings(const std::string& text) { temp.Write("windows/GLOWMAR.INI", text); }
    std::string Settings() const { return temp.Read("windows/GLOWMAR.INI"); }

    void StoreTypes(const Types& types) {
        saver.settings.EffectFlags = {};
        for (int type : types) saver.settings.EffectFlags[static_cast<std::size_t>(type - 1)] = -1;
    }

    // Opened as the start-up opens it: loaded, enabled and shown.
    QPointer<Options> Open(OptionsVariant variant = OptionsVariant::Options) {
        return state.options.Show(context, variant);
    }

    static Boxes CheckedBoxes(const Options& window) {
        Boxes checked;
        for (int i = 0; i < saver::kEffectBoxCount; ++i)
            if (window.Check2[static_cast<std::size_t>(i)]->isChecked()) checked.insert(i);
        return checked;
    }

    Types EnabledTypes() const {
        Types types;
        for (int k = 0; k < saver::kEffectCount; ++k)
            if (saver.settings.EffectFlags[static_cast<std::size_t>(k)] == -1) types.insert(k + 1);
        return types;
    }

    // The lines Se000 to Se024 that enable exactly these types.
    static std::vector<std::string> EffectLines(const Types& types) {
        std::vector<std::string> lines;
        for (int k = 0; k < saver::kEffectCount; ++k)
            lines.push_back(saver::EffectKey(k) + (types.count(k + 1) ? "=-1" : "= 0"));
        return lines;
    }

    static bool IsStyledAsLink(const platform::FormLabel* label) {
        return label->palette().color(QPalette::WindowText) == QColor(0, 0, 192) && label->font().underline();
    }

    void SetSettingsLine(std::size_t k, const std::string& text, const std::string& url = {}) {
        saver.Project.AboutLines[k] = text;
        saver.Project.SettingsLines[k] = text;
        saver.Project.LinkFlags[k] = url.empty() ? 0 : 1;
        saver.Project.LinkUrls[k] = url;
    }

    testsupport::OpenerRecorder opener{temp};
};

TEST_F(OptionsWindow, EffectBoxClicksFollowTheBoxRulesAndOkStoresTheirTypes) {
    struct Case {
        const char* what;
        Types stored;
        std::vector<int> clicks;
        Boxes checked;
        Types enabled;
        const char* seOption;
    };
    const Boxes allButAll = [] {
        Boxes boxes;
        for (int i = 1; i < saver::kEffectBoxCount; ++i) boxes.insert(i);
        return boxes;
    }();
    const auto without = [](Boxes boxes, std::initializer_list<int> gone) {
        for (int i : gone) boxes.erase(i);
        return boxes;
    };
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
        WriteSettings("[GLOWMAR]\n");
        StoreTypes(c.stored);
        QPointer<Options> window = Open();
        ASSERT_TRUE(window);
        for (int box : c.clicks) ClickBox(window->Check2[static_cast<std::size_t>(box)]);
        EXPECT_EQ(CheckedBoxes(*window), c.checked);
        EXPECT_EQ(EnabledTypes(), c.enabled);

        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        EXPECT_TRUE(window->Unloaded());
        std::vector<std::string> expected = EffectLines(c.enabled);
        expected.push_back(c.seOption);
        EXPECT_THAT(Lines(Settings()), IsSupersetOf(expected));
        DeleteUnloaded();
    }
}

TEST_F(OptionsWindow, OkWritesEveryChoiceAsTheNumberLinesOfTheSettingsFile) {
    WriteSettings("; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 8\nDelayFactor= 5\nImgOrder= 3\nEnlargeImage= 0\n"
                  "[csound]\nSoundFileCount= 2\nSoundOff= 0\n");
    StoreTypes({2, 8});
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Ord_Rand_Opt->isChecked()) << "an order other than 1 is random";
    EXPECT_EQ(saver.settings.ImgOrder, 2);

    window->HScroll1_0->setValue(45);
    window->HScroll2->setValue(7);
    EXPECT_EQ(saver.settings.DelayFactor, 7) << "the speed bar sets the speed at once";
    ClickBox(window->Ord_Alpha_Opt);
    EXPECT_EQ(saver.settings.ImgOrder, 1);
    ClickBox(window->Check2[kZoom]);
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
    EXPECT_EQ(lines.size(), expected.size() + 2) << "the two section lines; nothing else";
    EXPECT_TRUE(std::filesystem::exists(saver::UserRecordFileName(saver.settings)));
}

// How often a file of folder was put in place (an atomic replacement ends in a rename onto it).
class Replacements {
public:
    explicit Replacements(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~Replacements() { close(fd_); }
    int Of(const std::string& name) {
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

TEST_F(OptionsWindow, OkRewritesALargeSettingsFileOnceWithTheKeysInPlace) {
    std::string large = "; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 8\nSe003=-1\n[TextRec]\n";
    for (int i = 0; i < 5000; ++i) large += "IMAGE" + std::to_string(i) + ".JPG_HEADER_0=a header line\n";
    large += "[csound]\nSoundFileCount= 2\n";
    WriteSettings(large);
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    window->HScroll1_0->setValue(45);
    Replacements replaced(temp.WindowsFolder());
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    EXPECT_EQ(replaced.Of("GLOWMAR.INI"), 1);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});

    std::string expected = "; kept\n[GLOWMAR]\nImgDir=/srv/pictures/\nDelayOption= 45\nSe003= 0\nDelayFactor=";
    const std::string bytes = Settings();
    ASSERT_TRUE(bytes.starts_with(expected)) << bytes.substr(0, 200);
    const std::size_t texts = bytes.find("[TextRec]\n");
    ASSERT_NE(texts, std::string::npos);
    EXPECT_EQ(bytes.substr(texts), large.substr(large.find("[TextRec]\n"), large.find("[csound]") - large.find("[TextRec]\n")) +
                                       "[csound]\nSoundFileCount= 2\nSOUNDOFF= 0\n");
}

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

TEST_F(OptionsWindow, DisplayTimeShowsNineBlanksAtLoadAndTenOnChange) {
    struct Case {
        const char* stored;
        int bar;
        const char* shown;
    };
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
        window->HScroll1_0->setValue(c.bar);
        EXPECT_EQ(window->DispTime_0->text().toStdString(), "          " + std::to_string(c.bar));
        QTest::mouseClick(window->OK_button, Qt::LeftButton);
        EXPECT_THAT(Lines(Settings()), ::testing::Contains("DelayOption= " + std::to_string(c.bar)));
        DeleteUnloaded();
    }
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{}) << "a stored time out of range opens the dialog all the same";
}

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

TEST_F(OptionsWindow, WithoutEffectsTheHiddenBoxesStillPassThroughTheRules) {
    WriteSettings("[GLOWMAR]\nHideEffectsList=1\n");
    StoreTypes({8});
    QPointer<Options> window = Open(OptionsVariant::OptionsNoEffects);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->objectName(), "OptionsNoEffects");
    EXPECT_EQ(window->windowTitle(), "Options");
    EXPECT_FALSE(window->Frame6->isVisible());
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
        saver.Project = {};
        if (c.line < saver::kSettingsCaptionCount) SetSettingsLine(c.line, "A line");
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->HeightTwips(), c.height) << c.line;
        window->Unload();
        DeleteUnloaded();
    }
}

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
    std::filesystem::create_directories(saver::UserRecordFileName(saver.settings));
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Error while writing user record"});
    EXPECT_THAT(Lines(Settings()), IsSupersetOf({"DelayOption= 8", "SOUNDOFF= 0"}));
    EXPECT_TRUE(window->Unloaded());
}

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

TEST_F(OptionsWindow, SettingsLinesAreStackedCentredAndLinkedAsTheVariantDrawsThem) {
    SetSettingsLine(0, "Cats & Dogs");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    SetSettingsLine(2, "Nowhere yet", "http://");
    struct Case {
        OptionsVariant variant;
        Qt::CursorShape linkPointer;
        int centreTwips;
    };
    for (const Case& c : {Case{OptionsVariant::Options, Qt::PointingHandCursor, 7095 + 1935 / 2},
                          Case{OptionsVariant::OptionsNoEffects, Qt::ArrowCursor, 285 + 6255 / 2},
                          Case{OptionsVariant::CustomOptions, Qt::UpArrowCursor, 240 + 4575 / 2}}) {
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        const auto& lines = window->SettingsLines;
        EXPECT_EQ(lines[0]->text(), "Cats & Dogs");
        EXPECT_TRUE(lines[0]->font().bold());
        EXPECT_FALSE(IsStyledAsLink(lines[0]));
        EXPECT_TRUE(IsStyledAsLink(lines[1]));
        EXPECT_EQ(lines[1]->cursor().shape(), c.linkPointer);
        EXPECT_FALSE(IsStyledAsLink(lines[2])) << "an address of only http:// is no link";
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_TRUE(lines[k]->isVisible());
            EXPECT_LE(std::abs(lines[k]->LeftTwips() + lines[k]->WidthTwips() / 2 - c.centreTwips), 15) << k;
            // Stacked by the height of a line without caption.
            if (k > 0) {
                EXPECT_EQ(lines[k]->TopTwips(), lines[k - 1]->TopTwips() + lines[4]->HeightTwips() + 75) << k;
            }
        }
        QTest::mouseClick(lines[0], Qt::LeftButton);
        QTest::mouseClick(lines[1], Qt::LeftButton);
        window->Unload();
        DeleteUnloaded();
    }
    ASSERT_TRUE(testsupport::WaitUntil([&] { return opener.Opened().size() >= 3 * std::string("https://example.org/cats\n").size(); }));
    EXPECT_EQ(opener.Opened(), "https://example.org/cats\nhttps://example.org/cats\nhttps://example.org/cats\n");
}

// Lines as long as the wizard lets them be: each fits its band whole in a smaller size or cut
// with an ellipsis (the whole line its tooltip), and none is drawn over another control.
TEST_F(OptionsWindow, LongSettingsLinesFitTheirBandAndCoverNoControl) {
    const std::string wide(40, 'W');
    SetSettingsLine(0, "Sunny Beaches of the Mediterranean Sea");
    SetSettingsLine(1, "Sunny Beaches of the Mediterranean Sea", "https://example.org/sun");
    SetSettingsLine(2, wide);
    SetSettingsLine(3, "Short");
    SetSettingsLine(4, wide, "https://example.org/wide");
    struct Case {
        OptionsVariant variant;
        int roomLeft;
        int roomRight;
    };
    for (const Case& c : {Case{OptionsVariant::Options, 6615, 9240}, Case{OptionsVariant::OptionsNoEffects, 285, 6540},
                          Case{OptionsVariant::CustomOptions, 240, 4815}}) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        QPointer<Options> window = Open(c.variant);
        ASSERT_TRUE(window);
        std::vector<const QWidget*> others;
        for (const QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && !w->findChild<QWidget*>() && !qobject_cast<const platform::FormLabel*>(w)) others.push_back(w);
        for (const platform::FormLabel* line : window->SettingsLines) {
            const std::string whole = line->Caption().toStdString();
            SCOPED_TRACE(whole);
            EXPECT_GE(line->LeftTwips(), c.roomLeft);
            EXPECT_LE(line->LeftTwips() + line->WidthTwips(), c.roomRight);
            EXPECT_GE(line->font().pointSizeF(), platform::kSmallestFittedPoints);
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
            if (line->text().toStdString() == whole) {
                EXPECT_TRUE(line->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
                EXPECT_EQ(line->toolTip().toStdString(), whole);
            }
            const QRect drawn(line->mapTo(window, QPoint(0, 0)), line->size());
            for (const QWidget* other : others)
                EXPECT_FALSE(drawn.intersects(QRect(other->mapTo(window, QPoint(0, 0)), other->size())))
                    << other->objectName().toStdString();
        }
        EXPECT_EQ(window->SettingsLines[3]->text(), "Short");
        EXPECT_EQ(window->SettingsLines[3]->font().pointSizeF(), 8.25) << "a line that fits keeps its size";
        window->Unload();
        DeleteUnloaded();
    }
}

TEST_F(OptionsWindow, ALinkLineIsATabStopInItsPlaceAndOpensOnEnterOrSpace) {
    SetSettingsLine(0, "Cats & Dogs");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    const std::vector<QWidget*> stops = platform::TabStops(window);
    const auto at = [&stops](const QWidget* w) { return std::find(stops.begin(), stops.end(), w) - stops.begin(); };
    EXPECT_EQ(at(window->SettingsLines[0]), static_cast<std::ptrdiff_t>(stops.size())) << "a plain line is no stop";
    EXPECT_EQ(at(window->SettingsLines[1]) + 1, at(window->EnlargeImageCheck)) << "between the display frame and the boxes under it";
    window->SettingsLines[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->SettingsLines[1], Qt::Key_Space);
    QTest::keyClick(window->SettingsLines[1], Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return opener.Opened().size() >= 2 * std::string("https://example.org/cats\n").size(); }));
    EXPECT_EQ(opener.Opened(), "https://example.org/cats\nhttps://example.org/cats\n");
    EXPECT_TRUE(window->isVisible()) << "Enter on a link is not the default button";
}

TEST_F(OptionsWindow, Win3xStylesNoLink) {
    WriteSettings("[GLOWMAR]\nOSVER=Win3X\n");
    SetSettingsLine(0, "Visit our site", "https://example.org/cats");
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(IsStyledAsLink(window->SettingsLines[0]));
    EXPECT_EQ(window->SettingsLines[0]->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(OptionsWindow, MakerLinesComeFromTheSettingsAndTheAddressOpens) {
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Label4->isHidden());
    EXPECT_TRUE(window->Label12->isHidden());
    window->Unload();
    DeleteUnloaded();

    WriteSettings("[GLOWMAR]\nMakerLine=Made with R&D care\nMakerUrl=https://maker.example.net/\n");
    window = Open();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Label4->text(), "Made with R&D care");
    EXPECT_EQ(window->Label12->text(), "https://maker.example.net/");
    EXPECT_EQ(window->Label12->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window->Label12, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !opener.Opened().empty(); }));
    EXPECT_EQ(opener.Opened(), "https://maker.example.net/\n");
}

TEST_F(OptionsWindow, ButtonsOpenTheirWindowsWhichOutliveTheDialog) {
    QPointer<Options> window = Open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isModal());
    QTest::mouseClick(window->Command4, Qt::LeftButton);
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    EXPECT_NE(state.about.Get(), nullptr);
    EXPECT_NE(state.selDir.Get(), nullptr);
    EXPECT_NE(state.intUpdate.Get(), nullptr);
    QTest::mouseClick(window->Cancel_button, Qt::LeftButton);
    DeleteUnloaded();
    EXPECT_TRUE(window.isNull());
    EXPECT_NE(state.about.Get(), nullptr);
}

TEST_F(OptionsWindow, CustomOptionsShowsThePasswordFrameUnlessNt4) {
    saver::UserRecordState record;
    ASSERT_TRUE(saver::SetSaverPassword(record, "secret"));
    ASSERT_TRUE(saver::WriteUserRecord(record, saver.settings));
    QPointer<Options> window = Open(OptionsVariant::CustomOptions);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->size(), QSize(513, 295));
    EXPECT_EQ(window->OK_button->text(), "&OK");
    EXPECT_EQ(window->Check2[4]->text(), "Strips");
    EXPECT_FALSE(window->Frame1->isVisible());
    EXPECT_FALSE(window->Command3->isVisible());
    ASSERT_TRUE(window->SetProt->isVisible());
    EXPECT_FALSE(window->SetPass->isEnabled());
    ClickBox(window->SetProt);
    EXPECT_TRUE(window->SetPass->isEnabled());
    QTest::mouseClick(window->SetPass, Qt::LeftButton);
    EXPECT_NE(state.setPasswd.Get(), nullptr);
    QTest::mouseClick(window->OK_button, Qt::LeftButton);
    saver::UserRecordState read;
    saver::ReadUserRecord(read, saver.settings);
    EXPECT_EQ(read.PasswordProtect, 1);
    DeleteUnloaded();

    WriteSettings("[GLOWMAR]\nNT4_Flag=-1\n");
    window = Open(OptionsVariant::CustomOptions);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Frame2->isHidden());
    EXPECT_FALSE(window->SetProt->isEnabled());
}

TEST_F(OptionsWindow, PicturesOfBothVariants) {
    WriteSettings("[GLOWMAR]\nMakerLine=Screen saver engine\nMakerUrl=https://maker.example.net/\n"
                  "[csound]\nSoundFileCount= 1\n");
    // Lines as long as the wizard takes, one of wide letters; the focus on the display-time bar.
    SetSettingsLine(0, "Sunny Beaches of the Mediterranean Sea");
    SetSettingsLine(1, "Visit our site", "https://example.org/cats");
    SetSettingsLine(2, "Photos by Example Works & Friends of Art");
    SetSettingsLine(3, std::string(40, 'W'), "mailto:cats@example.org");
    SetSettingsLine(4, "Mail us", "mailto:cats@example.org");
    StoreTypes({2, 8, 21});
    for (const auto& [variant, name] : {std::pair{OptionsVariant::Options, "options"}, {OptionsVariant::OptionsNoEffects, "options_no_effects"}}) {
        QPointer<Options> window = Open(variant);
        ASSERT_TRUE(window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        window->HScroll1_0->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(window->HScroll1_0->hasFocus());
        EXPECT_TRUE(test_support::SaveScreenshot(*window, name));
        window->Unload();
        DeleteUnloaded();
    }
}

}  // namespace
