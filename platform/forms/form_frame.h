#pragma once
// A form's frame: a captioned box that holds controls placed in twips relative to it.
#include <QGroupBox>

namespace platform {

class FormFrame : public QGroupBox {
    Q_OBJECT

public:
    FormFrame(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
              int heightTwips);
};

}  // namespace platform
