/*
 * Paints a picture into a preview box at the largest size that fits, centred.
 */
#include "saverlib/preview_picture.h"

#include "platform/forms/message_box.h"
#include "platform/media/beep.h"
#include "platform/runtime/rounding.h"

namespace saver {

using platform::NearestLong;

double MaxOfDoubles(double a, double b) { return a >= b ? a : b; }

void DrawPreviewPicture(const QImage& picture, platform::PictureBox& box) {
    if (picture.isNull()) {
        platform::ShowMessage("Err: picSrc.Handle = 0");
        platform::Beep();
        return;
    }
    const double boxWidth = box.ScaleWidth();
    const double boxHeight = box.ScaleHeight();
    if (boxWidth <= 0 || boxHeight <= 0) return;

    // f is the larger of the two shrink ratios: an 800 x 600 picture in a 400 x 400 box gives f =
    // 2, so it is drawn 400 x 300 at 0, 50.
    const double f = MaxOfDoubles(picture.width() / boxWidth, picture.height() / boxHeight);
    const std::int32_t dw = NearestLong(picture.width() / f);
    const std::int32_t dh = NearestLong(picture.height() / f);
    const std::int32_t x = NearestLong((boxWidth - dw) / 2);
    const std::int32_t y = NearestLong((boxHeight - dh) / 2);
    box.Cls();
    box.PaintPicture(picture, x, y, dw, dh);
}

}  // namespace saver
