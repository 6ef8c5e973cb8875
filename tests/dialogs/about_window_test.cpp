#include "saver/dialogs/about_window.h"

#include "platform/forms/form_label.h"
#include "platform/forms/form_line.h"
#include "platform/forms/twips.h"
#include "saverlib/project_record.h"
#include "tests/support/engine_run.h"
#include "tests/support/opener_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/temp_folder.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using platform::FormLabel;

// A project with plain, linked and odd lines, and a recorder in place of the desktop's opener.
class AboutWindow : public ::testing::Test {
protected:
    AboutWindow() {
        context.settings.AppName = "GLOWMAR";
        context.settings.WindowsDir = temp.WindowsFolder() + "/";
        context.settings.HomeDir = temp.Path();
        context.Project.SaverName = "Cats & Dogs";
        SetLine(0, "Made by Example Works");
        SetLine(1, "Visit our site", "https://example.org/cats");
        SetLine(2, "R&D", "https://example.org/rd");
        SetLine(3, "Nowhere yet", "http://");
        SetLine(4, "Mail us", "mailto:cats@example.org");
    }

    void SetLine(std::size_t i, const std::string& text, const std::string& url = {}) {
        context.Project.AboutLines[i] = text;
        context.Project.LinkFlags[i] = url.empty() ? 0 : 1;
        context.Project.LinkUrls[i] = url;
    }

    std::string Opened() const { return opener.Opened(); }

    // Clicks every About line; then, as a marker that the opener has had its chance, the line
    // that is a link.
    void ClickEveryLineThenTheLink(dialogs::About& window) {
        for (FormLabel* line : window.Label3) QTest::mouseClick(line, Qt::LeftButton);
        // Clearing OsVer lets the final click open even in the Win3x test, so the wait below ends
        // once the opener has run, whatever the earlier clicks did.
        context.settings.OsVer = "";
        QTest::mouseClick(window.Label3[1], Qt::LeftButton);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !Opened().empty(); }));
    }

    static bool IsStyledAsLink(const FormLabel* label) {
        // A link is dark blue (0, 0, 192), underlined and shows a pointing-hand cursor; all three
        // must hold.
        return label->palette().color(QPalette::WindowText) == QColor(0, 0, 192) && label->font().underline() &&
               label->cursor().shape() == Qt::PointingHandCursor;
    }

    testsupport::TempFolder temp;
    testsupport::OpenerRecorder opener{temp};
    saver::SaverContext context;
};

TEST_F(AboutWindow, TitleShowsItsAmpersandAndIsCentredWithItsUnderline) {
    saver::MakeCaptions(context.Project);
    dialogs::About window(context);
    EXPECT_EQ(window.windowTitle(), "About");
    // Sizes and positions in this file are in pixels unless the call names twips.
    EXPECT_EQ(window.size(), QSize(540, 471));
    // Caption keeps the doubled ampersand from MakeCaptions while the shown text has one; the
    // plain text format means no mnemonic is drawn.
    EXPECT_EQ(window.Label1->Caption(), "Cats && Dogs");
    EXPECT_EQ(window.Label1->text(), "Cats & Dogs");
    EXPECT_EQ(window.Label1->textFormat(), Qt::PlainText);
    EXPECT_TRUE(window.Label1->font().bold());
    EXPECT_EQ(window.Label1->y(), 24);
    // Centred within one pixel: twice the left edge plus the width equals the window width of 540
    // when both margins match.
    EXPECT_LE(std::abs(2 * window.Label1->x() + window.Label1->width() - 540), 1);
    EXPECT_EQ(window.Line1_0->X1Twips(), window.Label1->LeftTwips());
    EXPECT_EQ(window.Line1_0->X2Twips(), window.Label1->LeftTwips() + window.Label1->WidthTwips());
    // The underline spans the label exactly and sits 10 twips below its bottom edge.
    EXPECT_EQ(window.Line1_0->YTwips(), window.Label1->TopTwips() + window.Label1->HeightTwips() + 10);
}

TEST_F(AboutWindow, AnEmptyTitleHasAnUnderlineOfZeroLengthThatDrawsNothing) {
    context.Project.SaverName = "";
    saver::MakeCaptions(context.Project);
    dialogs::About window(context);
    window.show();
    EXPECT_EQ(window.Line1_0->X1Twips(), window.Line1_0->X2Twips());
    EXPECT_EQ(window.Line1_0->X1Twips(), window.Label1->LeftTwips());
    const QImage picture = window.grab().toImage();
    // No navy pixel may appear in the top 1200 twips, where the title and its underline sit.
    const QColor navy(0, 0, 128);
    for (int y = 0; y < platform::TwipsToPixels(1200); ++y)
        for (int x = 0; x < picture.width(); ++x) ASSERT_NE(picture.pixelColor(x, y), navy) << x << "," << y;
}

TEST_F(AboutWindow, ATitleOrLineTooWideForTheWindowIsShortenedAndCentred) {
    const std::string wide(80, 'W');
    context.Project.SaverName = wide;
    SetLine(5, wide, "https://example.org/wide");
    saver::MakeCaptions(context.Project);
    dialogs::About window(context);
    for (const FormLabel* label : {window.Label1, window.Label3[5]}) {
        EXPECT_GE(label->LeftTwips(), 240);
        // The window is 8100 twips wide: the label must keep 240 twips clear on each side, end in
        // an ellipsis and carry the full text as its tooltip.
        EXPECT_LE(label->LeftTwips() + label->WidthTwips(), 8100 - 240);
        EXPECT_LE(std::abs(2 * label->x() + label->width() - 540), 1);
        EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
        EXPECT_EQ(label->toolTip().toStdString(), wide);
    }
    EXPECT_EQ(window.Line1_0->X2Twips(), window.Label1->LeftTwips() + window.Label1->WidthTwips());
    EXPECT_EQ(window.Label3[0]->text(), "Made by Example Works");
}

TEST_F(AboutWindow, OnlyLinesWithARealAddressAreLinksAndOpenIt) {
    saver::MakeCaptions(context.Project);
    dialogs::About window(context);
    window.show();
    struct Case {
        std::size_t line;
        bool link;
        const char* why;
    };
    for (const Case& c : {Case{0, false, "no link"}, Case{1, true, "linked"}, Case{2, false, "caption R&&D is not R&D"},
                          Case{3, false, "address is only http://"}, Case{4, true, "mail address"}}) {
        EXPECT_EQ(IsStyledAsLink(window.Label3[c.line]), c.link) << c.why;
        EXPECT_EQ(window.Label3[c.line]->y(), c.line == 0 ? 96 : 113 + 16 * static_cast<int>(c.line - 1)) << c.line;
    }
    EXPECT_EQ(window.Label3[2]->text(), "R&D");

    ClickEveryLineThenTheLink(window);
    // The openers run side by side: the linked line, the mail line and the marker, in any order.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const std::string opened = Opened();
        // Three newlines are expected: the linked line opens twice, once in the loop and once as
        // the marker, and the mail line opens once.
        return std::count(opened.begin(), opened.end(), '\n') >= 3;
    }));
    const std::string opened = Opened();
    EXPECT_NE(opened.find("mailto:cats@example.org\n"), std::string::npos) << opened;
    // "rd" appears in no other address, so its absence shows that the R&D line never opened.
    EXPECT_EQ(opened.find("rd"), std::string::npos) << opened;
    EXPECT_EQ(opened.find("http://\n"), std::string::npos) << opened;
}

TEST_F(AboutWindow, Win3xStylesNoLineAndOpensNothing) {
    context.settings.OsVer = "Win3X";
    saver::MakeCaptions(context.Project);
    dialogs::About window(context);
    window.show();
    for (const FormLabel* line : window.Label3) EXPECT_FALSE(IsStyledAsLink(line)) << line->objectName().toStdString();
    ClickEveryLineThenTheLink(window);
    // On Win3x, only the marker's click, made after OsVer was cleared, opens anything.
    EXPECT_EQ(Opened(), "https://example.org/cats\n");
}

TEST_F(AboutWindow, MakerAddressComesFromTheSettingsAndOpensWhenClicked) {
    saver::MakeCaptions(context.Project);
    {
        dialogs::About window(context);
        // Without a settings file, no maker address is known and the label stays hidden.
        EXPECT_TRUE(window.Label15->isHidden());
    }
    // The file is written after the first window is gone, so only the second window, built
    // afterwards, can show the address.
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nMakerUrl=https://maker.example.net/\n");
    dialogs::About window(context);
    window.show();
    ASSERT_TRUE(window.Label15->isVisible());
    EXPECT_EQ(window.Label15->text(), "https://maker.example.net/");
    EXPECT_EQ(window.Label15->pos(), QPoint(64, 312));
    QTest::mouseClick(window.Label15, Qt::LeftButton);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Opened().empty(); }));
    EXPECT_EQ(Opened(), "https://maker.example.net/\n");
}

TEST_F(AboutWindow, OkClosesTheWindowAndAPictureIsWritten) {
    for (std::size_t i = 5; i < 10; ++i) SetLine(i, "Line " + std::to_string(i));
    temp.Write("windows/GLOWMAR.INI", "[GLOWMAR]\nMakerUrl=https://maker.example.net/\n");
    saver::MakeCaptions(context.Project);
    // QPointer turns null when the window deletes itself, which the end of the test checks.
    QPointer<dialogs::About> window = new dialogs::About(context);
    EXPECT_FALSE(window->isModal());
    window->show();
    EXPECT_TRUE(test_support::SaveScreenshot(*window, "about"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // OK has the focus first, though link lines stand above it: Enter closes the window.
    EXPECT_EQ(window->focusWidget(), window->Ok);
    // Tabbing to a link line is captured in a screenshot; focus then goes back to OK for the
    // Return key.
    window->Label3[1]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(test_support::SaveScreenshot(*window, "about_link_focused"));
    EXPECT_EQ(window->Ok->geometry(), QRect(232, 432, 73, 25));
    window->Ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->Ok, Qt::Key_Return);
    EXPECT_TRUE(window->Unloaded());
    // Deferred deletes run here, so a window that deletes itself on close is gone by the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
