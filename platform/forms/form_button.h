#pragma once
// A form's command button, placed in twips; "&" in the caption marks its access key.
#include <QPushButton>

namespace platform {

class FormButton : public QPushButton {
    Q_OBJECT

public:
    FormButton(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
               int heightTwips);
};

}  // namespace platform
