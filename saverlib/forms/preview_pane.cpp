/*
 * Draws a picture file into the ImagePreview boxes, copies the result into a QLabel placed at the
 * returned position, and keeps that position. ThumbnailBox and the hint controls read it to know
 * whether a picture is shown.
 */
#include "saverlib/forms/preview_pane.h"

#include "platform/forms/form_geometry.h"
#include "platform/forms/form_window.h"
#include "platform/forms/message_box.h"

#include <QLabel>
#include <QPixmap>

namespace saver {

PreviewPane::PreviewPane(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips,
                         int widthTwips, int heightTwips, const PreviewArea& area)
    : FormFrame(parent, name, caption, leftTwips, topTwips, widthTwips, heightTwips),
      preview_(area.left, area.top, area.width, area.height),
      picture1_(new QLabel(this)),
      area_(area) {
    picture1_->setObjectName("Picture1");
    picture1_->hide();
}

bool PreviewPane::ShowImagePreview(const std::string& path) {
    SetHourglass(true);
    // Hidden and forgotten before drawing, so a failed draw leaves no old picture and ThumbnailBox
    // falls back to the area.
    picture1_->hide();
    shown_.reset();
    const std::optional<PreviewPlace> place = DrawImagePreview(preview_, path);
    // The hourglass goes off before any message box, so the message never appears under the busy
    // pointer.
    SetHourglass(false);
    if (!place) {
        picture1_->clear();
        ShowHint(true);
        platform::ShowMessage("Can not display " + path);
        return false;
    }
    const platform::PictureBox& drawn = preview_.Picture1;
    picture1_->setPixmap(QPixmap::fromImage(drawn.Image()));
    platform::PlaceInTwips(picture1_, place->left, place->top, drawn.Width(), drawn.Height());
    picture1_->show();
    // raise keeps the picture above the frame's other controls, such as the hint.
    picture1_->raise();
    shown_ = place;
    ShowHint(false);
    return true;
}

void PreviewPane::ClearPreview() {
    picture1_->clear();
    picture1_->hide();
    shown_.reset();
    ShowHint(true);
}

void PreviewPane::SetHint(std::vector<QWidget*> hint) {
    hint_ = std::move(hint);
    // New hint controls take the current state: they are visible only while no picture is shown.
    ShowHint(!shown_);
}

QRect PreviewPane::ThumbnailBox() const {
    if (!shown_) return {area_.left, area_.top, area_.width, area_.height};
    return {shown_->left, shown_->top, preview_.Picture1.Width(), preview_.Picture1.Height()};
}

void PreviewPane::ShowHint(bool shown) {
    for (QWidget* control : hint_) control->setVisible(shown);
}

// The pointer belongs to the window, as the hourglass covers all of it.
void PreviewPane::SetHourglass(bool on) {
    if (auto* form = qobject_cast<platform::FormWindow*>(window())) form->SetHourglass(on);
}

}  // namespace saver
