#include "platform/forms/form_button.h"

#include "platform/forms/form_geometry.h"

namespace platform {

FormButton::FormButton(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
                       int heightTwips)
    : QPushButton(caption, parent) {
    setObjectName(name);
    // Enter belongs to the form's default button, not to whichever button has the focus.
    setAutoDefault(false);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
}

}  // namespace platform
