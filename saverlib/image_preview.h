#pragma once
// The picture preview of the file-choosing windows: a picture file shrunk to fit the preview
// area (never enlarged), redrawn smoothly and centred in it.
#include "platform/forms/picture_box.h"

#include <cstdint>
#include <optional>
#include <string>

namespace saver {

// The preview's boxes and the area they fill, in twips of the preview frame.
struct ImagePreview {
    // The working copy's design place: its size is the preview area.
    ImagePreview(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    platform::PictureBox Picture1{{.AutoSize = true}};  // the preview as shown
    platform::PictureBox PictTemp{{.AutoSize = true}};  // the loaded picture
    std::int32_t PictTempLeft;
    std::int32_t PictTempTop;

    // Taken from PictTemp at the first preview, before a picture has resized it.
    std::int16_t PreviewAreaWidth = 0;
    std::int16_t PreviewAreaHeight = 0;
    bool PreviewAreaTaken = false;
};

// Where the drawn Picture1 goes, in twips of the preview frame.
struct PreviewPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    bool operator==(const PreviewPlace&) const = default;
};

// Clears both boxes, loads path into Picture1, fits it into the area and redraws it there from
// PictTemp; the window shows Picture1 at the returned place. Nothing, with both boxes cleared,
// when path cannot be loaded as a picture.
std::optional<PreviewPlace> DrawImagePreview(ImagePreview& preview, const std::string& path);

}  // namespace saver
