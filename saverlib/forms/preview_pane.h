#pragma once
// The picture preview of the file-choosing windows: a frame in which the working box PictTemp
// marks the preview area and Picture1 shows a picture file shrunk to fit it (never enlarged),
// centred. The window's pointer is the hourglass while a picture loads.
#include "platform/forms/form_frame.h"
#include "saverlib/image_preview.h"

#include <QRect>

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace saver {

// PictTemp's design place in twips of the frame; its size is the preview area.
struct PreviewArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class PreviewPane : public platform::FormFrame {
    Q_OBJECT

public:
    PreviewPane(QWidget* parent, const QString& name, const QString& caption, int leftTwips, int topTwips, int widthTwips,
                int heightTwips, const PreviewArea& area);

    // Shows path's picture in Picture1. False when it cannot be shown: the pointer is normal again,
    // "Can not display " & path has been shown, and no preview is left.
    bool ShowImagePreview(const std::string& path);
    // Picture1 emptied and hidden.
    void ClearPreview();
    // Controls of the frame (a "click a file" hint) shown only while no picture is: beside a
    // narrow picture they would show through.
    void SetHint(std::vector<QWidget*> hint);
    // The shown picture's box in twips of the frame; the preview area while none is shown.
    QRect ThumbnailBox() const;

    // The shown preview, hidden until a picture is drawn; other controls of the frame stay below it.
    QLabel* Picture1() const { return picture1_; }
    // The boxes behind Picture1, with PictTemp and the area taken at the first preview.
    const ImagePreview& Preview() const { return preview_; }

private:
    void SetHourglass(bool on);
    void ShowHint(bool shown);

    ImagePreview preview_;
    QLabel* picture1_;
    PreviewArea area_;
    std::optional<PreviewPlace> shown_;  // where Picture1 stands while it shows a picture
    std::vector<QWidget*> hint_;
};

}  // namespace saver
