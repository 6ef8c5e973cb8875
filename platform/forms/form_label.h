#pragma once
// A form's label: placed in twips, sized to its caption, transparent, and clickable. The caption
// follows the form toolkit's access-key rule: "&&" shows one "&" and a lone "&" shows nothing.
#include <QLabel>
#include <QString>

namespace platform {

class FormLabel : public QLabel {
    Q_OBJECT

public:
    FormLabel(QWidget* parent, const QString& name, int leftTwips, int topTwips);
    // With its caption set.
    FormLabel(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips);

    // The caption as set; text() is what the label shows.
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    // The caption wraps within the width, and the label is as tall as its lines.
    void WrapWithinTwips(int widthTwips);
    // The caption on one line no wider than widthTwips: in a smaller size of the label's font, down
    // to kSmallestFittedPoints, and beyond that cut with an ellipsis, the whole caption then being
    // the label's tooltip. Fitting again starts from the size the label had before its first fit.
    void FitWithinTwips(int widthTwips);
    void SetLeftTwips(int twips);
    int LeftTwips() const;
    int TopTwips() const;
    int WidthTwips() const;
    int HeightTwips() const;

    void SetForeColor(QColor color);
    void SetUnderline(bool on);
    void SetHandPointer();
    // A label that opens something is reached from the keyboard: it takes the focus in its place
    // of the tab order, shows a focus frame, and Enter or Space raise Clicked.
    void TakeFocusAsLink();

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SizeToText();

    QString caption_;
    double designPoints_ = 0;  // the font size before the first fit; 0 until then
};

inline constexpr double kSmallestFittedPoints = 6.75;

// The text a caption shows.
QString CaptionDisplayText(const QString& caption);

}  // namespace platform
