#pragma once
// A form's command button, placed in twips; "&" in the caption marks its access key.
#include <QPushButton>

namespace platform {

// The dialogs' standard command button (OK, Cancel and their like), in twips.
inline constexpr int kButtonWidth = 1095;
inline constexpr int kButtonHeight = 375;

class FormButton : public QPushButton {
    Q_OBJECT

public:
    FormButton(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
               int heightTwips);
};

}  // namespace platform
