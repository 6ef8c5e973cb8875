#pragma once
// A form's line control: a horizontal line from x1 to x2 at y (twips), in a colour and a pen width
// in pixels.
#include <QColor>
#include <QWidget>

namespace platform {

class FormLine : public QWidget {
public:
    FormLine(QWidget* parent, const QString& name, QColor color, int widthPixels);

    void SetTwips(int x1, int x2, int y);
    int X1Twips() const { return x1_; }
    int X2Twips() const { return x2_; }
    int YTwips() const { return y_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    int widthPixels_;
    int x1_ = 0;
    int x2_ = 0;
    int y_ = 0;
};

}  // namespace platform
