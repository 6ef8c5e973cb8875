#pragma once
// A form's scroll bar: Min at the left or top end, Max at the right or bottom end. Change is
// raised whenever the value changes, from the user or from code.
#include <QScrollBar>

namespace platform {

class FormScrollBar : public QScrollBar {
    Q_OBJECT

public:
    FormScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation, int leftTwips, int topTwips, int widthTwips,
                  int heightTwips, int min, int max, int value);

signals:
    void Change();
};

}  // namespace platform
