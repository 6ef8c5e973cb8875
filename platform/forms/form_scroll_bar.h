#pragma once
// A form's scroll bar: Min at the left or top end, Max at the right or bottom end. Change is
// raised whenever the value changes, from the user or from code. It takes the focus; the arrow
// keys move it by its small change (1), Page Up/Down and clicks in the track by its large change
// (about a tenth of its range), Home and End to its ends. A focus frame shows when it has the focus.
#include <QScrollBar>

namespace platform {

class FormScrollBar : public QScrollBar {
    Q_OBJECT

public:
    FormScrollBar(QWidget* parent, const QString& name, Qt::Orientation orientation, int leftTwips, int topTwips, int widthTwips,
                  int heightTwips, int min, int max, int value);

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
