#pragma once
// Paints that write 32-bit pixels straight into the image a window's paint draws on.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>
#include <cstdint>
#include <optional>

namespace platform {

// The image a paint draws on, when it may be written one to one: a point of the painter plus
// offset is a pixel of image.
struct DirectPaint {
    QImage* image;
    QPoint offset;

    // Row y of the image, written without looking for sharers: the painter holds its memory.
    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(const_cast<uchar*>(image->constScanLine(y)));
    }
};

// Nothing when the painter draws on anything but a plain raster image of its own, unscaled and
// only moved; the caller then draws through the painter.
std::optional<DirectPaint> DirectPaintOf(QPainter& painter);

// Each pixel of area (in the painter's points) becomes the pixel of from at that point less
// origin. The area is gone through a row at a time across all its rectangles, so that an area of
// many narrow columns costs a pass down the rows, not a pass for each column. False, with nothing
// drawn, when from's format is not the paint's.
bool CopyRegionOnto(const DirectPaint& paint, const QImage& from, QPoint origin, const QRegion& area);

// Each pixel of area (in the painter's points) that lies on the image becomes color.
void FillRegionOnto(const DirectPaint& paint, QRgb color, const QRegion& area);

}  // namespace platform
