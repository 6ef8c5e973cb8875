#include "platform/forms/form_scroll_bar.h"

#include "platform/forms/form_geometry.h"

namespace platform {

FormScrollBar::FormScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation, int leftTwips, int topTwips,
                             int widthTwips, int heightTwips, int min, int max, int value)
    : QScrollBar(orientation, parent) {
    setObjectName(name);
    setRange(min, max);
    setValue(value);
    setSingleStep(1);
    setPageStep(1);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
    connect(this, &QScrollBar::valueChanged, this, &FormScrollBar::Change);
}

}  // namespace platform
