// The header and footer lines over a picture: where they go, in which font, colour and style.
#include "saver/show/image_texts.h"

#include "platform/desktop/screen_fonts.h"
#include "platform/runtime/rounding.h"
#include "saverlib/text_colors.h"
#include "saverlib/text_routines.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/temp_folder.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The picture is 400 by 300 pixels, so layout positions can be computed exactly.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr QRgb kPictureColor = 0xFF406080;  // none of the 16 text colours
constexpr QRgb kRed = 0xFFFF0000;           // text colour 12
constexpr QRgb kYellow = 0xFFFFFF00;        // text colour 14
constexpr QRgb kWhite = 0xFFFFFFFF;         // text colour 15

// The font that tests expect when no font is set or a size is refused.
QFont Arial12() { return platform::ScreenFont("Arial", 12, false, false, false); }

int LineHeight(const QFont& font) { return QFontMetrics(font).height(); }
int TextWidth(const QFont& font, const std::string& text) {
    return QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
}

// Top of footer line i: three lines 5 pixels apart that end 10 pixels above the bottom.
int FooterTop(const QFont& font, int i) {
    const int h = LineHeight(font);
    return kHeight - 10 - h - 2 * (h + 5) + i * (h + 5);
}
// Header lines start 10 pixels down and are spaced by line height plus 5; for a height of 18 their
// tops are 10, 33 and 56.
int HeaderTop(const QFont& font, int i) { return 10 + i * (LineHeight(font) + 5); }

enum Place { kCentred, kLeft, kRight };
int LeftOf(Place place, const QFont& font, const std::string& text) {
    const int w = TextWidth(font, text);
    if (place == kLeft) return 10;
    if (place == kRight) return kWidth - w - 10;
    // Centring rounds with NearestLong; a text 50 wide starts at 200 - 25 = 175. The right-aligned
    // position would be 400 - 50 - 10 = 340.
    return platform::NearestLong(kWidth / 2.0 - w / 2.0);
}

struct Printed {
    std::string text;
    QFont font;
    QRgb color;
    int x;
    // Printed keeps the top of the line; WithLines adds the ascent because drawText takes a
    // baseline.
    int y;  // top of the line
};

// The keys of a.jpg's header or footer lines, as the wizard writes them: none for an empty line.
std::string LineKeys(const std::string& block, const std::vector<std::string>& lines) {
    // Blank lines get no key: {"A", "", "C"} in FOOTER gives only a.jpg_FOOTER_0=A and
    // a.jpg_FOOTER_2=C.
    std::string keys;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) keys += "a.jpg_" + block + "_" + std::to_string(i) + "=" + lines[i] + "\n";
    return keys;
}

QImage Picture() { return testsupport::FilledPicture(kWidth, kHeight, kPictureColor); }

// The picture with these lines on it.
QImage WithLines(const std::vector<Printed>& lines) {
    // The expected image is drawn with the same fonts and colours onto a fresh copy of the plain
    // picture, so any pixel difference fails the comparison.
    QImage image = Picture();
    QPainter painter(&image);
    for (const Printed& line : lines) {
        painter.setFont(line.font);
        painter.setPen(QColor::fromRgb(line.color));
        painter.drawText(line.x, line.y + QFontMetrics(line.font).ascent(), QString::fromStdString(line.text));
    }
    return image;
}

// The rows in which image differs from the plain picture: first and last, or -1 when none.
std::pair<int, int> ChangedRows(const QImage& image) {
    // Only the row matters, so the scan moves on to the next row at the first differing pixel.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kPictureColor) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Rows from fromRow up to, but not including, toRow.
bool HoldsColor(const QImage& image, QRgb color, int fromRow, int toRow) {
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color) return true;
    return false;
}

class ImageTexts : public ::testing::Test {
protected:
    ImageTexts() {
        // AppName matches the name of the settings file that WriteTexts writes.
        context.settings.WindowsDir = saver::GetWindowsDir();
        context.settings.AppName = "glowmar";
    }

    void WriteTexts(const std::string& keys) const { temp.Write("windows/glowmar.INI", "[TextRec]\n" + keys); }

    // The frame as an in-transition leaves it, hidden, then with the texts of imageName over it.
    QImage Drawn(const std::string& imageName = "a.jpg") {
        // The frame is hidden first, so the check below shows that drawing the texts makes it
        // visible.
        frame.Visible = false;
        frame.SetSize(kWidth * 15, kHeight * 15);
        frame.PaintPicture(Picture(), 0, 0);
        show::DrawImageTexts(context, frame, imageName);
        EXPECT_TRUE(frame.Visible);
        return frame.Image();
    }

    testsupport::TempFolder temp;
    saver::SaverContext context;
    platform::PictureBox frame{{.AutoSize = true, .BackColor = show::kBlack}};
};

TEST_F(ImageTexts, FooterTextsMoveDownToTheBottomInTheirOrder) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::pair<std::string, int>> printed;  // text and footer line
    };
    const Case cases[] = {
        {{"A", "", "C"}, {{"A", 1}, {"C", 2}}},
        {{"", "B", ""}, {{"B", 2}}},
        {{"A", "", ""}, {{"A", 2}}},
        {{"Ag", "Bg", "Cg"}, {{"Ag", 0}, {"Bg", 1}, {"Cg", 2}}},
    };
    const QFont font = Arial12();
    for (const Case& c : cases) {
        // An empty first colour value leaves the header's colour unset; the footer gets colour 15.
        WriteTexts("a.jpg_Color=,15\n" + LineKeys("FOOTER", c.lines));
        std::vector<Printed> expected;
        for (const auto& [text, line] : c.printed)
            expected.push_back({text, font, kWhite, LeftOf(kCentred, font, text), FooterTop(font, line)});
        const QImage drawn = Drawn();
        EXPECT_EQ(drawn, WithLines(expected)) << LineKeys("FOOTER", c.lines);
        EXPECT_LT(ChangedRows(drawn).second, kHeight - 10) << "the last line ends 10 pixels above the bottom";
    }
}

TEST_F(ImageTexts, EmptyHeaderLinesAreSkippedFromTheTop) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> printed;  // from the top
    };
    const Case cases[] = {{{"", "B", ""}, {"B"}}, {{"A", "", "C"}, {"A", "C"}}, {{"A", "B", "C"}, {"A", "B", "C"}}};
    const QFont font = Arial12();
    for (const Case& c : cases) {
        WriteTexts("a.jpg_Location= 1\na.jpg_Color= 15\n" + LineKeys("HEADER", c.lines));
        std::vector<Printed> expected;
        for (std::size_t i = 0; i < c.printed.size(); ++i)
            expected.push_back({c.printed[i], font, kWhite, 10, HeaderTop(font, static_cast<int>(i))});
        const QImage drawn = Drawn();
        EXPECT_EQ(drawn, WithLines(expected)) << LineKeys("HEADER", c.lines);
        EXPECT_GE(ChangedRows(drawn).first, 10);
    }
}

TEST_F(ImageTexts, TheLocationPlacesEachBlockCentredLeftOrRight) {
    struct Case {
        const char* location;
        Place place;
    };
    // Values other than 0 and 1, like 7, place a block right, as 2 does.
    const Case cases[] = {{"0", kCentred}, {"1", kLeft}, {"2", kRight}, {"7", kRight}};
    const QFont font = Arial12();
    for (const Case& c : cases) {
        WriteTexts(std::string("a.jpg_HEADER_0=Over the top\na.jpg_FOOTER_2=Under it all\na.jpg_Color= 15, 14\n") +
                   "a.jpg_Location=" + c.location + "," + c.location + "\n");
        const QImage expected =
            WithLines({{"Over the top", font, kWhite, LeftOf(c.place, font, "Over the top"), HeaderTop(font, 0)},
                       {"Under it all", font, kYellow, LeftOf(c.place, font, "Under it all"), FooterTop(font, 2)}});
        EXPECT_EQ(Drawn(), expected) << c.location;
    }
}

TEST_F(ImageTexts, EachBlockHasItsOwnFontSizeStyleAndColour) {
    // Each key holds a header, footer pair. Style_0 to Style_2 give the three style flags in
    // ScreenFont's order: 1,1,1 for the header and 0,1,0 for the footer.
    WriteTexts(
        "a.jpg_HEADER_0=Title\na.jpg_FOOTER_0=Foot\n"
        "a.jpg_FontName=Times New Roman,Courier New\na.jpg_FontSize= 20, 14\n"
        "a.jpg_Style_0= 1, 0\na.jpg_Style_1= 1, 1\na.jpg_Style_2= 1, 0\n"
        "a.jpg_Color= 12, 14\na.jpg_Location= 1, 2\n");
    const QFont header = platform::ScreenFont("Times New Roman", 20, true, true, true);
    const QFont footer = platform::ScreenFont("Courier New", 14, false, true, false);
    EXPECT_EQ(QFontInfo(header).family(), "Liberation Serif");
    EXPECT_EQ(QFontInfo(footer).family(), "Liberation Mono");
    // 20 points at 96 pixels to the inch is 26.67, which becomes 27 pixels.
    EXPECT_EQ(header.pixelSize(), 27) << "20 points on a display of 96 pixels to the inch";

    const QImage drawn = Drawn();
    EXPECT_EQ(drawn, WithLines({{"Title", header, kRed, 10, 10},
                                {"Foot", footer, kYellow, LeftOf(kRight, footer, "Foot"), FooterTop(footer, 2)}}));
    const int headerBottom = 10 + LineHeight(header);
    // The colour checks confirm each block stays in its own band: red only in the header rows,
    // yellow only from the footer's top down.
    EXPECT_TRUE(HoldsColor(drawn, kRed, 10, headerBottom));
    EXPECT_TRUE(HoldsColor(drawn, kYellow, FooterTop(footer, 2), kHeight - 10));
    EXPECT_FALSE(HoldsColor(drawn, kRed, headerBottom, kHeight)) << "the header stays in its band";
    EXPECT_FALSE(HoldsColor(drawn, kYellow, 0, FooterTop(footer, 2))) << "and the footer in its";
}

TEST_F(ImageTexts, FooterUnderlineMarksTextLinesButNotTheBlanks) {
    WriteTexts("a.jpg_FOOTER_0=i i i\na.jpg_Style_2=,1\na.jpg_Color=,15\n");
    const QFont underlined = platform::ScreenFont("Arial", 12, false, false, true);
    const Printed line{"i i i", underlined, kWhite, LeftOf(kCentred, underlined, "i i i"), FooterTop(underlined, 2)};
    const QImage drawn = Drawn();
    EXPECT_EQ(drawn, WithLines({line}));
    Printed plain = line;
    plain.font = Arial12();
    EXPECT_NE(drawn, WithLines({plain}));
    EXPECT_EQ(ChangedRows(drawn).first, ChangedRows(WithLines({plain})).first) << "the blank lines above show nothing";
}

// No keys, underline settings with no text, or another picture's texts all leave the picture
// exactly as it was.
TEST_F(ImageTexts, WithoutTextsThePictureStaysAsItIs) {
    const std::string settings[] = {
        "",                                                    // no keys
        "a.jpg_Style_2= 1, 1\na.jpg_Color= 15, 15\n",          // underlined blank footer lines
        "b.jpg_HEADER_0=Another picture's\nb.jpg_FOOTER_0=x\n",  // texts of another picture
    };
    EXPECT_EQ(Drawn(), Picture()) << "no settings file";
    for (const std::string& keys : settings) {
        WriteTexts(keys);
        EXPECT_EQ(Drawn(), Picture()) << keys;
    }
}

TEST_F(ImageTexts, TheCommonTextsServeEveryPictureOnlyWhenTheFlagSaysSo) {
    const std::string keys = "Common_HEADER_0=For all\na.jpg_HEADER_0=Mine\nCommon_Color= 15\na.jpg_Color= 14\n";
    const QFont font = Arial12();
    const QImage forAll = WithLines({{"For all", font, kWhite, LeftOf(kCentred, font, "For all"), 10}});
    // With CommonTextFlag set, the Common texts and colour replace a.jpg's own and also serve
    // b.jpg. Without the flag a.jpg prints its own text in yellow and b.jpg gets nothing.
    WriteTexts("CommonTextFlag= 1\n" + keys);
    EXPECT_EQ(Drawn("a.jpg"), forAll);
    EXPECT_EQ(Drawn("b.jpg"), forAll);
    WriteTexts(keys);
    EXPECT_EQ(Drawn("a.jpg"), WithLines({{"Mine", font, kYellow, LeftOf(kCentred, font, "Mine"), 10}}));
    EXPECT_EQ(Drawn("b.jpg"), Picture());
}

TEST_F(ImageTexts, ARefusedFontSizeSwitchesBothBlocksToArial12) {
    struct Case {
        const char* sizes;
        QFont header;
        QFont footer;
    };
    const QFont courier30 = platform::ScreenFont("Courier New", 30, false, false, false);
    // The footer is printed before the header, so a refused header size (0 or 3000) leaves the
    // footer in Courier 30. A refused footer size (-3) puts both in Arial 12. Either way the
    // stored record ends with both fonts set to Arial 12.
    const Case cases[] = {
        {" 0, 30", Arial12(), courier30},  // the footer was printed before the header's size failed
        {" 20,-3", Arial12(), Arial12()},
        {" 3000, 30", Arial12(), courier30},
    };
    for (const Case& c : cases) {
        WriteTexts(std::string("a.jpg_HEADER_0=Head\na.jpg_FOOTER_0=Foot\na.jpg_FontName=Times New Roman,Courier New\n") +
                   "a.jpg_Color= 15, 15\na.jpg_FontSize=" + c.sizes + "\n");
        EXPECT_EQ(Drawn(), WithLines({{"Foot", c.footer, kWhite, LeftOf(kCentred, c.footer, "Foot"), FooterTop(c.footer, 2)},
                                      {"Head", c.header, kWhite, LeftOf(kCentred, c.header, "Head"), 10}}))
            << c.sizes;
        const saver::ImageTextRecord& record = context.sound.TextRecord;
        EXPECT_EQ(record.HeaderFontName, "Arial") << c.sizes;
        EXPECT_EQ(record.FooterFontName, "Arial") << c.sizes;
        EXPECT_EQ(record.HeaderFontSize, 12) << c.sizes;
        EXPECT_EQ(record.FooterFontSize, 12) << c.sizes;
    }
}

TEST(TextColor, TheSixteenColoursAndIndexesBeyondThem) {
    const std::pair<std::int32_t, QRgb> cases[] = {{0, 0xFF000000}, {1, 0xFF000080}, {7, 0xFFC0C0C0}, {8, 0xFF808080},
                                                   {12, kRed},      {15, kWhite},     {16, 0xFF000000}, {17, 0xFF000080},
                                                   {-1, kWhite}};
    // Indexes 16 and 17 give the colours of 0 and 1, while -1 gives white.
    for (const auto& [index, color] : cases) EXPECT_EQ(saver::TextColor(index), color) << index;
}

// Through the show: the first picture comes in and its texts are printed over it.
class ImageTextsShow : public ::testing::Test, protected testsupport::ShowRun {};

TEST_F(ImageTextsShow, TheShowPrintsTheTextsOverEachPicture) {
    temp.Write("windows/glowmar.INI", "[TextRec]\nCommonTextFlag= 1\nCommon_HEADER_0=Hello\nCommon_Color= 15\n");
    testsupport::SavePicture(temp, "pics/a.bmp", Picture(), "BMP");
    Start();
    const QImage screen = form->Frame();
    // The picture is shown centred on the screen, so the crop starts half the spare width and
    // height in.
    const QImage shown = screen.copy((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2, kWidth, kHeight);
    EXPECT_EQ(shown, WithLines({{"Hello", Arial12(), kWhite, LeftOf(kCentred, Arial12(), "Hello"), 10}}));
    // Printing the texts raised no message box.
    EXPECT_TRUE(boxes.Texts().empty());
}

}  // namespace
