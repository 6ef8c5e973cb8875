/*
 * Makes labels that show a caption by the access-key rule, size themselves to their text and can
 * act as links reached from the keyboard. The caption as given is kept in caption_. SetCaption,
 * FitWithinTwips and TakeFocusAsLink all work out the shown text from it through
 * CaptionDisplayText and then resize the label. Clicked comes from a left-button release inside
 * the label, or from Enter or Space once the label takes the focus. paintEvent adds the focus
 * frame.
 */
#include "platform/forms/form_label.h"

#include "platform/forms/focus_frame.h"
#include "platform/forms/twips.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

constexpr int kLinkMarginPixels = 2;

}  // namespace

QString CaptionDisplayText(const QString& caption) {
    // Each "&" is dropped unless doubled: "Save && E&xit" shows "Save & Exit", and a trailing "&"
    // vanishes.
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += QLatin1Char('&');
            // Skips the second "&" of the pair.
            ++i;
        }
    }
    return shown;
}

FormLabel::FormLabel(QWidget* parent, const QString& name, int leftTwips, int topTwips) : QLabel(parent) {
    setObjectName(name);
    // Plain text: no markup in a caption is ever interpreted.
    setTextFormat(Qt::PlainText);
    // Translucent, so the parent's background shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Only moved here; the size comes from SizeToText.
    move(TwipsToPixels(leftTwips), TwipsToPixels(topTwips));
}

FormLabel::FormLabel(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips)
    : FormLabel(parent, name, leftTwips, topTwips) {
    SetCaption(caption);
}

void FormLabel::WrapWithinTwips(int widthTwips) {
    setWordWrap(true);
    const int width = TwipsToPixels(widthTwips);
    // A fixed height that fits the wrapped lines at that width.
    setFixedSize(width, heightForWidth(width));
}

void FormLabel::FitWithinTwips(int widthTwips) {
    constexpr double kStepPoints = 0.25;
    const int widthPixels = TwipsToPixels(widthTwips);
    // The room leaves out the margins, such as a link's 2 pixels on each side.
    const int room = widthPixels - contentsMargins().left() - contentsMargins().right();
    QFont shape = font();
    // The first fit records the starting size, and later fits start from it, so a fit to a wider
    // width can grow the font back.
    if (designPoints_ <= 0) designPoints_ = shape.pointSizeF();
    shape.setPointSizeF(designPoints_);
    const QString whole = CaptionDisplayText(caption_);
    const auto fits = [&shape, &whole, room] { return QFontMetrics(shape).horizontalAdvance(whole) <= room; };
    while (!fits() && shape.pointSizeF() - kStepPoints >= kSmallestFittedPoints) shape.setPointSizeF(shape.pointSizeF() - kStepPoints);
    setFont(shape);
    const bool wholeFits = fits();
    // Still too wide at the smallest size, the text is cut to the room with an ellipsis and the
    // whole caption goes to the tooltip; a fit that works clears the tooltip.
    setText(wholeFits ? whole : QFontMetrics(shape).elidedText(whole, Qt::ElideRight, room));
    setToolTip(wholeFits ? QString() : whole);
    // The text was set directly, not through SetCaption, so caption_ keeps the caption as given.
    SizeToText();
    // The label is never left wider than the width asked for.
    if (width() > widthPixels) resize(widthPixels, height());
}

void FormLabel::SetCaption(const QString& caption) {
    caption_ = caption;
    setText(CaptionDisplayText(caption));
    SizeToText();
}

void FormLabel::SizeToText() {
    adjustSize();
    // An auto-sized label without a caption has no width: nothing measured from it is drawn.
    if (text().isEmpty()) resize(0, height());
}

void FormLabel::SetLeftTwips(int twips) { move(TwipsToPixels(twips), y()); }
int FormLabel::LeftTwips() const { return PixelsToTwips(x()); }
int FormLabel::TopTwips() const { return PixelsToTwips(y()); }
int FormLabel::WidthTwips() const { return PixelsToTwips(width()); }
int FormLabel::HeightTwips() const { return PixelsToTwips(height()); }

void FormLabel::SetForeColor(QColor color) {
    QPalette colors = palette();
    // WindowText is the palette role the label's text is drawn in.
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

void FormLabel::SetUnderline(bool on) {
    QFont shape = font();
    shape.setUnderline(on);
    setFont(shape);
    // Underlining may change the text's measure, so the label is sized again.
    SizeToText();
}

void FormLabel::SetHandPointer() { setCursor(Qt::PointingHandCursor); }

void FormLabel::TakeFocusAsLink() {
    setFocusPolicy(Qt::StrongFocus);
    // Room for the focus frame beside the text; none above or below, so the line keeps its place.
    setContentsMargins(kLinkMarginPixels, 0, kLinkMarginPixels, 0);
    // Sets the caption again so the new margins count in the size; this also puts back the whole
    // caption after a fit, in the fitted font.
    SetCaption(caption_);
}

void FormLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Only a label that takes the focus handles these keys; any other passes them on.
    if (focusPolicy() == Qt::NoFocus || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space))
        return QLabel::keyPressEvent(event);
    event->accept();
    emit Clicked();
}

void FormLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    // DrawFocusFrame draws only while the label has the focus.
    DrawFocusFrame(*this, painter);
}

void FormLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only a release inside the label counts, so pressing and dragging out cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

}  // namespace platform
