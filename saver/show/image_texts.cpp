#include "saver/show/image_texts.h"

#include "platform/desktop/screen_fonts.h"
#include "platform/runtime/rounding.h"
#include "saverlib/text_colors.h"
#include "saverlib/text_sections.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

namespace show {

namespace {

constexpr int kEdge = 10;  // pixels between the texts and the frame's top, bottom and sides
constexpr int kLineGap = 5;
constexpr std::int16_t kLargestFontSize = 2160;  // points; the toolkit refuses larger and non-positive sizes
// Locations; any other value puts a line at the right.
constexpr std::int16_t kCentre = 0;
constexpr std::int16_t kLeft = 1;
const std::string kBlankLine = " ";

enum StyleEntry { kBold = 0, kItalic = 1, kUnderline = 2 };

// One block of the text record: the header or the footer.
struct TextBlock {
    std::array<std::string, 3>& lines;
    const std::string& fontName;
    const std::int16_t& fontSize;
    const std::array<std::int16_t, 3>& style;
    const std::int32_t& color;
    const std::int16_t& location;
};

TextBlock HeaderBlock(saver::ImageTextRecord& r) {
    return {r.HeaderLines, r.HeaderFontName, r.HeaderFontSize, r.HeaderStyle, r.HeaderColor, r.HeaderLocation};
}

TextBlock FooterBlock(saver::ImageTextRecord& r) {
    return {r.FooterLines, r.FooterFontName, r.FooterFontSize, r.FooterStyle, r.FooterColor, r.FooterLocation};
}

// The footer texts keep their order and move down to the bottom line; the lines above them become
// single blanks.
void AlignToBottom(std::array<std::string, 3>& lines) {
    if (lines[0].empty()) lines[0] = kBlankLine;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        if (!lines[k].empty()) continue;
        for (std::size_t j = k; j >= 1; --j) lines[j] = lines[j - 1];
        lines[0] = kBlankLine;
    }
}

// A size the toolkit refuses switches both blocks to Arial 12.
void KeepUsableFont(saver::ImageTextRecord& record, const TextBlock& block) {
    if (block.fontSize >= 1 && block.fontSize <= kLargestFontSize) return;
    record.HeaderFontName = record.FooterFontName = "Arial";
    record.HeaderFontSize = record.FooterFontSize = 12;
}

QFont BlockFont(const TextBlock& block, bool underline) {
    return platform::ScreenFont(block.fontName, block.fontSize, block.style[kBold] != 0, block.style[kItalic] != 0, underline);
}

// Lays the lines out over the frame, then prints them straight on its drawing in one pass; a
// frame without a line to show is not drawn on at all.
class FramePrinter {
public:
    explicit FramePrinter(platform::PictureBox& frame) : frame_(frame) {}

    int Height() const { return frame_.ScaleHeight(); }

    // Prints text at the block's place across the frame, its top at y, then moves y down by the line.
    void Print(const std::string& text, const QFont& font, const TextBlock& block, std::int32_t& y) {
        const QString shown = QString::fromStdString(text);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(shown);
        const int frameWidth = frame_.ScaleWidth();
        std::int32_t x = frameWidth - width - kEdge;
        if (block.location == kCentre) x = platform::NearestLong(frameWidth / 2.0 - width / 2.0);
        if (block.location == kLeft) x = kEdge;
        // A blank line is never underlined: it leaves no mark.
        if (text != kBlankLine && !text.empty())
            lines_.push_back({QPoint(x, y + metrics.ascent()), shown, font, QColor::fromRgb(saver::TextColor(block.color))});
        y += metrics.height();
    }

    void Finish() {
        if (lines_.empty()) return;
        frame_.Draw([this](QPainter& painter) {
            for (const Line& line : lines_) {
                painter.setFont(line.font);
                painter.setPen(line.color);
                painter.drawText(line.at, line.text);
            }
        });
    }

private:
    struct Line {
        QPoint at;  // the baseline's start
        QString text;
        QFont font;
        QColor color;
    };

    platform::PictureBox& frame_;
    std::vector<Line> lines_;
};

}  // namespace

void DrawImageTexts(saver::SaverContext& context, platform::PictureBox& Picture2, const std::string& imageName) {
    saver::ReadTextRecord(context, context.settings.WindowsDir, imageName);
    saver::ImageTextRecord& record = context.sound.TextRecord;
    FramePrinter printer(Picture2);

    const TextBlock footer = FooterBlock(record);
    const TextBlock header = HeaderBlock(record);
    const auto hasText = [](const std::array<std::string, 3>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); });
    };
    // Most pictures have no texts: the fonts, slow to load the first time, are then never asked.
    const bool anyText = hasText(footer.lines) || hasText(header.lines);
    AlignToBottom(footer.lines);
    KeepUsableFont(record, footer);
    Picture2.Visible = true;
    if (!anyText) {
        KeepUsableFont(record, header);
        return;
    }
    // Three lines with their gaps end kEdge pixels above the bottom.
    const int lineHeight = QFontMetrics(BlockFont(footer, false)).height();
    std::int32_t y = printer.Height() - kEdge - lineHeight - 2 * (lineHeight + kLineGap);
    for (const std::string& line : footer.lines) {
        printer.Print(line, BlockFont(footer, line != kBlankLine && footer.style[kUnderline] != 0), footer, y);
        y += kLineGap;
    }

    KeepUsableFont(record, header);
    const QFont headerFont = BlockFont(header, header.style[kUnderline] != 0);
    y = kEdge;
    for (const std::string& line : header.lines) {
        if (line.empty()) continue;
        printer.Print(line, headerFont, header, y);
        y += kLineGap;
    }
    printer.Finish();
}

}  // namespace show
