/*
 * Builds the form's scroll bar on the toolkit's own: the constructor sets range, value, steps and
 * placement in twips and turns each valueChanged into Change. Key presses become slider actions,
 * so their direction does not depend on orientation, and painting adds the focus frame.
 */
#include "platform/forms/form_scroll_bar.h"

#include "platform/forms/focus_frame.h"
#include "platform/forms/form_geometry.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

FormScrollBar::FormScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation, int leftTwips, int topTwips,
                             int widthTwips, int heightTwips, int min, int max, int value)
    : QScrollBar(orientation, parent) {
    setObjectName(name);
    setRange(min, max);
    // Set before the connection below, so the starting value raises no Change.
    setValue(value);
    setSingleStep(1);
    // The large change is a tenth of the span, rounded: 0..100 gives 105 / 10 = 10; a span under 5
    // gives 0, raised to 1.
    setPageStep(std::max(1, (max - min + 5) / 10));
    setFocusPolicy(Qt::StrongFocus);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    connect(this, &QScrollBar::valueChanged, this, &FormScrollBar::Change);
}

// Up and Left towards Min, Down and Right towards Max, whatever the orientation.
void FormScrollBar::keyPressEvent(QKeyEvent* event) {
    SliderAction action = SliderNoAction;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: action = SliderSingleStepSub; break;
        case Qt::Key_Right:
        case Qt::Key_Down: action = SliderSingleStepAdd; break;
        case Qt::Key_PageUp: action = SliderPageStepSub; break;
        case Qt::Key_PageDown: action = SliderPageStepAdd; break;
        case Qt::Key_Home: action = SliderToMinimum; break;
        case Qt::Key_End: action = SliderToMaximum; break;
        default: return QScrollBar::keyPressEvent(event);
    }
    triggerAction(action);
    event->accept();
}

void FormScrollBar::paintEvent(QPaintEvent* event) {
    // The toolkit's drawing goes first, so the frame lies on top of it.
    QScrollBar::paintEvent(event);
    QPainter painter(this);
    DrawFocusFrame(*this, painter);
}

}  // namespace platform
