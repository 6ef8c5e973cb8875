/*
 * Shows a build's progress and then its result in one window, laid out in twips. The constructor
 * widens the window to fit its caption, makes six hidden labels 300 apart and leaves OK disabled.
 * During a build, ShowBuildProgress sets the file and disk lines and the step counts that
 * paintEvent draws as a filling band, and ShowDiskProgress shows the disk line of a set.
 * ShowCompletionLines then wraps, stacks and centres all six labels, growing the window to fit
 * them. OK opens the destination folder when SetOpensDestination allows it, then ends the wizard
 * through the form registry.
 */
#include "wizard/pages/status_win.h"

#include "platform/desktop/shell_open.h"
#include "platform/forms/form_button.h"
#include "platform/forms/form_geometry.h"
#include "platform/forms/form_label.h"
#include "platform/forms/twips.h"
#include "wizard/pages/build_sequence.h"
#include "wizard/pages/destination_page.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace wizard {

namespace {

constexpr int kWidth = 4770;
constexpr int kHeight = 3060;
constexpr int kBandWidth = 3200;
constexpr int kBandTop = 900;
constexpr int kBandHeight = 300;
constexpr int kMargin = 240;
constexpr int kButtonTop = 2460;
// The lines of a running build; the completion lines start 900 above the first.
constexpr int kFileLineTop = 1400;
constexpr int kDiskLineTop = 1700;
constexpr int kSetLineTop = 2000;

// The window manager writes the caption in about the desktop's bold font beside its buttons: the
// window is at least that wide, so the caption shows whole.
int CaptionWidthTwips(const QString& caption) {
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Four line heights are added to the text's width as room for the title-bar buttons; the pixel
    // sum is turned into twips to compare with kWidth.
    return platform::PixelsToTwips(metrics.horizontalAdvance(caption) + 4 * metrics.height());
}

// text broken after its "/" into lines no wider than width where it can be.
QString WrapAfterSeparators(const QString& text, const QFontMetrics& metrics, int width) {
    // Pieces end just after each "/", the last at the text's end: "C:/Saver/File" gives "C:/",
    // "Saver/" and "File". A new line starts only when the current one is non-empty, so a single
    // piece wider than width stays whole.
    QStringList lines;
    QString line;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype slash = text.indexOf(QLatin1Char('/'), start);
        const qsizetype end = slash < 0 ? text.size() : slash + 1;
        const QString piece = text.mid(start, end - start);
        if (!line.isEmpty() && metrics.horizontalAdvance(line + piece) > width) {
            lines << line;
            line.clear();
        }
        line += piece;
        start = end;
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

StatusWin::StatusWin(PagesContext& context)
    : FormWindow("StatusWin", "Creating Screen Saver .. Please Wait", kWidth, kHeight, Border::FixedDialog),
      context_(context),
      width_(std::max(kWidth, CaptionWidthTwips(windowTitle()))) {
    SetSizeTwips(width_, kHeight);
    setFont(platform::FormFont(8.25, true));
    // OK is centred in the possibly widened window.
    OKButton = new platform::FormButton(this, "OKButton", "OK", (width_ - 1215) / 2, 2460, 1215, 375);
    OKButton->setFont(platform::FormFont());
    // The six labels start hidden at tops 1400, 1700, 2000, 2300, 2600 and 2900; the build and
    // completion lines move them before showing them.
    int top = 1400;
    for (auto [label, name] : {std::pair{&Label10, "Label10"}, {&Label11, "Label11"}, {&Label12, "Label12"},
                               {&Label15, "Label15"}, {&Label16, "Label16"}, {&Label17, "Label17"}}) {
        *label = new platform::FormLabel(this, name, 120, top);
        (*label)->setFont(platform::FormFont());
        (*label)->hide();
        top += 300;
    }
    SetDefaultButton(OKButton);
    connect(OKButton, &QPushButton::clicked, this, &StatusWin::CloseBuildStatus);
    // ShowBuildStatus
    platform::CentreOnScreen(this);
    OKButton->setEnabled(false);
}

void StatusWin::CentreLabel(platform::FormLabel* label) const {
    // Reads the window's current width, so it must run after any resize.
    label->SetLeftTwips(WidthTwips() / 2 - label->WidthTwips() / 2);
}

void StatusWin::ShowDiskProgress(std::int32_t disk, std::int32_t total) {
    Label12->SetCaption("Creating Disk number " + QString::number(disk) + " of " + QString::number(total));
    // Moved first, because CentreLabel sets only the left edge.
    platform::MoveInTwips(Label12, 0, kSetLineTop);
    CentreLabel(Label12);
    Label12->show();
}

void StatusWin::ShowCompletionLines() {
    platform::FormLabel* labels[] = {Label10, Label11, Label12, Label15, Label16, Label17};
    const QScreen* shown = screen();
    // Without a screen, the design width is taken as the screen's.
    const int screenTwips = shown ? platform::PixelsToTwips(shown->availableGeometry().width()) : width_;
    // The widest a line may wrap to: the wider of window and screen, less both margins. For
    // example, width_ 4770 on a 19200-twip screen gives 18720.
    const int most = std::max(width_, screenTwips) - 2 * kMargin;
    int widest = 0;
    for (platform::FormLabel* label : labels) {
        label->setAlignment(Qt::AlignHCenter);
        // Each label is wrapped to that limit in pixels, then sized to its text so that its width
        // can be measured.
        label->setText(WrapAfterSeparators(label->Caption(), label->fontMetrics(), platform::TwipsToPixels(most)));
        label->adjustSize();
        widest = std::max(widest, label->WidthTwips());
    }
    // The window is at least width_ and at most the wrap limit plus margins. With widest 6000 and
    // limits of 4770 and 19200, the width becomes 6480.
    const int width = std::clamp(widest + 2 * kMargin, width_, most + 2 * kMargin);
    // Below a wrapped line everything moves down by its extra lines.
    int top = kFileLineTop - 900;
    int grown = 0;
    const int steps[] = {0, 300, 200, 400, 300, 300};
    for (int i = 0; i < 6; ++i) {
        top += steps[i];
        platform::MoveInTwips(labels[i], 0, top + grown);
        const int lines = static_cast<int>(labels[i]->text().count(QLatin1Char('\n')));
        // A label wrapped into three lines adds two line spacings to every label below it, to the
        // window's height and to OK's top.
        grown += lines * platform::PixelsToTwips(labels[i]->fontMetrics().lineSpacing());
    }
    SetSizeTwips(width, kHeight + grown);
    // Centred only after the resize, since CentreLabel reads the new width.
    for (platform::FormLabel* label : labels) {
        CentreLabel(label);
        label->show();
    }
    platform::MoveInTwips(OKButton, (width - platform::PixelsToTwips(OKButton->width())) / 2, kButtonTop + grown);
    platform::CentreOnScreen(this);
    update();
}

void StatusWin::ShowBuildProgress(std::int32_t total, std::int16_t current) {
    BuildState& build = context_.wizard.build;
    // Step 0 resets the band. A total of zero or less is kept as 1, so paintEvent has a positive
    // divisor and draws the band.
    if (current == 0) {
        Label10->SetCaption("Creating File number 1 of " + QString::number(fileTotal_));
        Label11->SetCaption("Creating Disk number 1 of " + QString::number(build.DiskCount));
        ProgressTotal_ = std::max<std::int32_t>(total, 1);
        progressCurrent_ = 0;
    } else {
        // When the build reaches past the estimated disk count, the count is raised and the
        // estimate on Form2 is updated if that page is loaded.
        if (build.CurDisk > build.DiskCount) {
            build.DiskCount = build.CurDisk;
            if (Form2* page = context_.forms.Get<Form2>())
                page->Label5->SetCaption(QString::number(build.DiskCount) + " (Estimated)");
        }
        // The step is held within 0 to total, and the file number within 1 to fileTotal_ (at least
        // 1).
        progressCurrent_ = std::clamp<std::int32_t>(current, 0, ProgressTotal_);
        const int file = std::clamp<int>(build.CurFile, 1, std::max<int>(fileTotal_, 1));
        Label10->SetCaption("Creating File number " + QString::number(file) + " of " + QString::number(fileTotal_));
        Label11->SetCaption("Creating Disk number " + QString::number(build.CurDisk) + " of " +
                            QString::number(build.DiskCount));
    }
    for (platform::FormLabel* label : {Label10, Label11}) {
        CentreLabel(label);
        label->show();
    }
    // Moved after centring: the centred left is kept and only the line's top is set.
    platform::MoveInTwips(Label10, Label10->LeftTwips(), kFileLineTop);
    platform::MoveInTwips(Label11, Label11->LeftTwips(), kDiskLineTop);
    update();
}

void StatusWin::paintEvent(QPaintEvent* event) {
    FormWindow::paintEvent(event);
    // Nothing is drawn until a step 0 has set a total.
    if (ProgressTotal_ <= 0) return;
    QPainter painter(this);
    const int left = platform::TwipsToPixels(WidthTwips() / 2 - kBandWidth / 2);
    const int width = platform::TwipsToPixels(kBandWidth);
    // A 64-bit product keeps large step counts from overflowing. A band 200 pixels wide at step 3
    // of 8 fills 75 pixels.
    const int filled = static_cast<int>(static_cast<std::int64_t>(width) * progressCurrent_ / ProgressTotal_);
    const QRect band(left, platform::TwipsToPixels(kBandTop), width, platform::TwipsToPixels(kBandHeight));
    painter.fillRect(band, Qt::white);
    // The finished band takes the window's face.
    const QColor fill = progressCurrent_ == ProgressTotal_ ? palette().color(QPalette::Button) : QColor(0, 0, 128);
    painter.fillRect(QRect(band.left(), band.top(), filled, band.height()), fill);
}

void StatusWin::closeEvent(QCloseEvent* event) {
    // The normal close goes ahead only when RefuseCloseWhileBuilding returns false.
    if (!RefuseCloseWhileBuilding(context_.wizard.build, event)) FormWindow::closeEvent(event);
}

void StatusWin::CloseBuildStatus() {
    if (opensDestination_) platform::ShellOpen(context_.wizard.build.DestDir);
    // Status 0 unloads every form and ends the program.
    context_.forms.End(0);
}

}  // namespace wizard
