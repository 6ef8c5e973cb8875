/*
 * Fills the file dialog's picture preview. DrawImagePreview measures the preview area once from
 * PictTemp and has the file decoded at its fitted size. It shows the picture in Picture1 after a
 * smooth redraw from the PictTemp copy. It returns where Picture1 must go to be centred.
 */
#include "saverlib/image_preview.h"

#include "platform/files/picture_file.h"
#include "platform/forms/twips.h"
#include "saverlib/picture_fitting.h"
#include "saverlib/preview_picture.h"

namespace saver {

ImagePreview::ImagePreview(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
    : PictTempLeft(left), PictTempTop(top) {
    PictTemp.SetSize(width, height);
}

std::optional<PreviewPlace> DrawImagePreview(ImagePreview& preview, const std::string& path) {
    // Taken once, because PictTemp resizes itself to each loaded picture and no longer gives the
    // area's size afterwards.
    if (!preview.PreviewAreaTaken) {
        preview.PreviewAreaWidth = static_cast<std::int16_t>(preview.PictTemp.Width());
        preview.PreviewAreaHeight = static_cast<std::int16_t>(preview.PictTemp.Height());
        preview.PreviewAreaTaken = true;
    }
    platform::PictureBox& picture = preview.Picture1;
    platform::PictureBox& temp = preview.PictTemp;
    // Cleared before loading, so an empty path or a failed read leaves both boxes empty.
    picture.SetPicture({});
    temp.SetPicture({});
    if (path.empty()) return std::nullopt;
    // Decoded at the size of the box it is drawn in (a JPEG reduced while it decodes), not whole:
    // the box is fitted to the size the file gives.
    FittedSize size{};
    // ReadPicture passes in the file's pixel size. The fit is worked out in twips on local copies,
    // because FitToBox may rewrite its arguments, and is kept in size for Picture1.
    const auto boxSize = [&](QSize fileSize) {
        std::int32_t areaWidth = preview.PreviewAreaWidth;
        std::int32_t areaHeight = preview.PreviewAreaHeight;
        std::int32_t width = platform::PixelsToTwips(fileSize.width());
        std::int32_t height = platform::PixelsToTwips(fileSize.height());
        size = FitToBox(areaWidth, areaHeight, width, height);
        return QSize(platform::TwipsToPixels(size.width), platform::TwipsToPixels(size.height));
    };
    const std::optional<QImage> loaded = platform::ReadPicture(path, {.shownSize = boxSize});
    if (!loaded) return std::nullopt;
    picture.SetPicture(*loaded);
    temp.SetPicture(picture.Picture());
    picture.SetSize(size.width, size.height);
    DrawPreviewPicture(temp.Picture(), picture);
    // An area of 4000 x 3000 and a picture of 2000 x 3000 give left 1000 plus PictTempLeft, and
    // top PictTempTop.
    return PreviewPlace{(preview.PreviewAreaWidth - picture.Width()) / 2 + preview.PictTempLeft,
                        (preview.PreviewAreaHeight - picture.Height()) / 2 + preview.PictTempTop};
}

}  // namespace saver
