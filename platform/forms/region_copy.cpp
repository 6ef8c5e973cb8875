#include "platform/forms/region_copy.h"

#include "platform/forms/pixel_rows.h"

#include <QPaintEngine>
#include <QTransform>
#include <algorithm>
#include <span>

namespace platform {

std::optional<DirectPaint> DirectPaintOf(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be written under its other owners.
    if (image->depth() != 32 || image->devicePixelRatio() != 1.0 || !image->isDetached()) return std::nullopt;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != int(transform.dx()) ||
        transform.dy() != int(transform.dy()))
        return std::nullopt;
    return DirectPaint{image, QPoint(int(transform.dx()), int(transform.dy()))};
}

bool CopyRegionOnto(const DirectPaint& paint, const QImage& from, QPoint origin, const QRegion& area) {
    if (from.format() != paint.image->format()) return false;
    // In the image's pixels; only what lies on both images.
    const QRegion onImage = (area & from.rect().translated(origin)).translated(paint.offset) & paint.image->rect();
    const QPoint shift = origin + paint.offset;  // an image pixel less shift is the from pixel
    // The rectangles come in bands of one top and height, left to right within each.
    const std::span<const QRect> rects(onImage.begin(), onImage.end());
    for (std::size_t first = 0; first < rects.size();) {
        std::size_t end = first + 1;
        while (end < rects.size() && rects[end].top() == rects[first].top()) ++end;
        for (int y = rects[first].top(); y <= rects[first].bottom(); ++y) {
            const auto* fromRow = reinterpret_cast<const std::uint32_t*>(from.constScanLine(y - shift.y()));
            std::uint32_t* toRow = paint.Row(y);
            for (std::size_t i = first; i < end; ++i)
                CopyPixels(fromRow + (rects[i].left() - shift.x()), toRow + rects[i].left(), rects[i].width());
        }
        first = end;
    }
    return true;
}

void FillRegionOnto(const DirectPaint& paint, QRgb color, const QRegion& area) {
    // A 32-bit raster pixel carries an opaque alpha byte.
    const std::uint32_t pixel = color | 0xFF000000u;
    for (const QRect& rect : area.translated(paint.offset) & paint.image->rect())
        for (int y = rect.top(); y <= rect.bottom(); ++y) std::fill_n(paint.Row(y) + rect.left(), rect.width(), pixel);
}

}  // namespace platform
