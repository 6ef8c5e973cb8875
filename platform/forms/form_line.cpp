/*
 * Shows a line control as a widget filled with its colour; SetTwips keeps the twips end points and
 * fits the widget to a pen-wide band around y.
 */
#include "platform/forms/form_line.h"

#include "platform/forms/twips.h"

#include <QPainter>

namespace platform {

FormLine::FormLine(QWidget* parent, const QString& name, QColor color, int widthPixels)
    : QWidget(parent), color_(color), widthPixels_(widthPixels) {
    setObjectName(name);
    // Clicks go through the line to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormLine::SetTwips(int x1, int x2, int y) {
    x1_ = x1;
    x2_ = x2;
    y_ = y;
    // The pen is centred on y, as the toolkit draws a wide line.
    const int left = TwipsToPixels(std::min(x1, x2));
    const int length = TwipsToPixels(std::max(x1, x2)) - left;
    setGeometry(left, TwipsToPixels(y) - widthPixels_ / 2, length, widthPixels_);
    // Equal ends give a zero length, so the widget hides instead of showing nothing.
    setVisible(length > 0);
}

void FormLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

}  // namespace platform
