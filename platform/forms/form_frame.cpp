/*
 * Makes a captioned group box placed in twips; controls created with it as parent are positioned
 * relative to it.
 */
#include "platform/forms/form_frame.h"

#include "platform/forms/form_geometry.h"

namespace platform {

FormFrame::FormFrame(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
                     int heightTwips)
    : QGroupBox(caption, parent) {
    setObjectName(name);
    PlaceInTwips(this, leftTwips, topTwips, widthTwips, heightTwips);
}

}  // namespace platform
