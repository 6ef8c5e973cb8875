#include "platform/forms/picture_box.h"

#include "platform/files/picture_file.h"
#include "platform/forms/filled_image.h"
#include "platform/forms/pixel_rows.h"
#include "platform/forms/rect_union.h"
#include "platform/forms/twips.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace platform {

PictureBox::PictureBox(const PictureBoxDesign& design)
    : AutoSize(design.AutoSize), AutoRedraw(design.AutoRedraw), Visible(design.Visible), backColor_(design.BackColor) {}

std::int32_t PictureBox::Width() const { return PixelsToTwips(ScaleWidth()); }

std::int32_t PictureBox::Height() const { return PixelsToTwips(ScaleHeight()); }

void PictureBox::SetSize(std::int32_t widthTwips, std::int32_t heightTwips) {
    const QSize size(TwipsToPixels(widthTwips), TwipsToPixels(heightTwips));
    if (size == size_) return;
    MakePendingCopies();
    size_ = size;
    spare_ = QImage();
    ChangedAll();
    backColorOnly_ = QRegion(QRect(QPoint(0, 0), size_)) - image_.rect();
    if (image_.isNull()) return;
    // The frame's memory keeps its pages: the drawing is laid out anew where it lies.
    if (frameMemory_ && frameMemory_->Resize(image_, size_, backColor_)) return;
    const QImage old = std::exchange(image_, NewDrawing());
    PaintPicture(old, 0, 0);
}

QImage PictureBox::NewDrawing() const {
    QImage drawing = frameMemory_ ? frameMemory_->Lend(size_, backColor_) : QImage();
    return drawing.isNull() ? FilledImage(size_, backColor_) : drawing;
}

void PictureBox::SetBackColor(QRgb color) {
    backColor_ = color;
    Cls();
}

void PictureBox::Cls() {
    ChangedAll();
    pending_.clear();
    // A picture that covers the whole box is the cleared drawing itself, shared and not copied.
    if (!picture_.isNull() && picture_.size() == size_) {
        image_ = picture_;
        backColorOnly_ = QRegion();
        return;
    }
    backColorOnly_ = QRect(QPoint(0, 0), size_);
    // A drawing of this size that nobody else holds is kept to be cleared in place when next drawn
    // on: a fresh full-screen image costs its page faults anew.
    QImage drawing = std::exchange(image_, QImage());
    if (drawing.size() == size_ && drawing.isDetached()) spare_ = std::move(drawing);
    if (!picture_.isNull()) PaintPicture(picture_, 0, 0);
}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    if (AutoSize && !picture_.isNull()) size_ = picture_.size();
    Cls();
}

bool PictureBox::LoadPicture(const std::string& path) {
    if (path.empty()) {
        SetPicture({});
        return true;
    }
    const std::optional<QImage> picture = ReadPicture(path);
    if (!picture) return false;
    SetPicture(*picture);
    return true;
}

const QImage& PictureBox::Image() const { return Surface(); }

QImage& PictureBox::Surface() const {
    MakePendingCopies();
    return Drawing();
}

QImage& PictureBox::Drawing() const {
    if (!image_.isNull()) return image_;
    if (spare_.isNull()) {
        image_ = NewDrawing();
    } else {
        image_ = std::exchange(spare_, QImage());
        image_.fill(backColor_);
    }
    return image_;
}

QImage SmoothScaled(const QImage& source, QSize size) {
    if (source.size() == size) return source;
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PictureBox::PaintPicture(const QImage& source, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || source.isNull()) return;
    PaintPicture(SmoothScaled(source, QSize(width, height)), x, y);
}

void PictureBox::PaintPicture(const QImage& source, int x, int y) {
    if (source.isNull() || Surface().isNull()) return;
    const QImage kept = source;  // source may be this box's own drawing, which painting detaches
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, kept);
    const QRect drawn = QRect(QPoint(x, y), kept.size()) & image_.rect();
    changedRects_.push_back(drawn);
    NoteDrawn(drawn);
}

void PictureBox::Draw(const std::function<void(QPainter&)>& draw) {
    if (Surface().isNull()) return;
    QPainter painter(&image_);
    draw(painter);
    ChangedAll();
    backColorOnly_ = QRegion();
}

void PictureBox::CopyRect(const PictureBox& source, int sourceX, int sourceY, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0) return;
    // A copy, not a reference: when source is this box, writing below detaches the drawing from it.
    const QImage from = source.Image();
    // A cleared box given all of a drawing of its own size shares it: nothing to fill or copy.
    if (image_.isNull() && !from.isNull() && from.size() == size_ && sourceX == 0 && sourceY == 0 && x == 0 && y == 0 &&
        width >= size_.width() && height >= size_.height()) {
        image_ = from;
        pending_.clear();
        backColorOnly_ = QRegion();
        changedRects_.push_back(image_.rect());
        return;
    }
    if (from.isNull()) return;
    const QPoint shift(x - sourceX, y - sourceY);
    const QRect area = QRect(x, y, width, height) & QRect(QPoint(0, 0), size_) & from.rect().translated(shift);
    if (area.isEmpty()) return;
    if (area.width() <= kNarrowRun && &source != this) return DeferBand(from, shift, area);
    if (Surface().isNull()) return;
    CopyDiffering(from, shift, area);
}

void PictureBox::CopyDiffering(const QImage& from, QPoint shift, const QRect& area) {
    NoteDrawn(area);
    // Both drawings are 32-bit: a row of the rectangle is one block of memory.
    const auto rowBytes = static_cast<std::size_t>(area.width()) * 4;
    const qsizetype fromStride = from.bytesPerLine();
    const qsizetype toStride = image_.bytesPerLine();
    const uchar* fromRow = from.constBits() + (area.top() - shift.y()) * fromStride + (area.left() - shift.x()) * 4;
    uchar* toRow = image_.bits() + area.top() * toStride + area.left() * 4;
    // Only pixels that differ count as changed: a band copied again over itself (a slat that
    // thickens by one row or column a step) changes one row or column, and the window shows
    // that alone. Each run of changed rows reports the columns that changed in any of them.
    const int columns = area.width();
    int runStart = -1, runLeft = columns, runRight = -1;
    const auto endRun = [&](int row) {
        if (runStart >= 0)
            changedRects_.push_back(QRect(area.left() + runLeft, area.top() + runStart, runRight - runLeft + 1, row - runStart));
        runStart = -1;
        runLeft = columns;
        runRight = -1;
    };
    for (int row = 0; row < area.height(); ++row) {
        const auto* fromPixels = reinterpret_cast<const std::uint32_t*>(fromRow);
        auto* toPixels = reinterpret_cast<std::uint32_t*>(toRow);
        int left = columns, right = -1;
        if (columns <= kNarrowRun) {
            // A narrow band (a column of Blinds) pixel by pixel, without a call per row: the rows'
            // loads overlap, and a column touches one cache line of each row anyway.
            for (int i = 0; i < columns; ++i) {
                if (fromPixels[i] == toPixels[i]) continue;
                toPixels[i] = fromPixels[i];
                left = std::min(left, i);
                right = i;
            }
        } else if (std::memcmp(toRow, fromRow, rowBytes) != 0) {
            left = 0;
            right = columns - 1;
            while (fromPixels[left] == toPixels[left]) ++left;
            while (fromPixels[right] == toPixels[right]) --right;
            std::memcpy(toRow + left * 4, fromRow + left * 4, static_cast<std::size_t>(right - left + 1) * 4);
        }
        if (right < 0) {
            endRun(row);
        } else {
            if (runStart < 0) runStart = row;
            runLeft = std::min(runLeft, left);
            runRight = std::max(runRight, right);
        }
        if (row + 1 < area.height()) {
            fromRow += fromStride;
            toRow += toStride;
        }
    }
    endRun(area.height());
}

void PictureBox::DeferBand(const QImage& from, QPoint shift, const QRect& area) {
    // Both loops below run over every pending band at each copy, and the cell transitions copy
    // thousands of small cells: the tests stay inline and cheapest first.
    const qint64 key = from.cacheKey();
    const auto sameCopy = [&](const PendingBand& band) { return band.key == key && band.shift == shift; };
    const auto meet = [](const QRect& a, const QRect& b) {
        return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
    };
    // What earlier pending copies of the same pixels to the same place brought, and nothing
    // copied over since, is already there.
    QRegion brought;
    bool underPending = false;
    for (const PendingBand& band : pending_) {
        if (!meet(band.area, area)) continue;
        underPending = true;
        if (sameCopy(band))
            brought += band.area;
        else
            brought -= band.area;
    }
    if (!underPending && !image_.isNull()) {
        // A small cell (of the cell transitions' thousands) is made at once, read and written in
        // one pass where waiting would read the drawing to learn whether it changes anything and
        // again to copy it, and each later copy would look through it. A tall band waits: the
        // copies of a widening slat bring its new column alone.
        if (area.height() <= kNarrowRun) return CopyDiffering(from, shift, area);
        // Where the drawing is up to date and holds these pixels already, the copy changes nothing.
        if (SamePixels(from, shift, area)) return;
    }
    for (const QRect& rect : QRegion(area) - brought) changedRects_.push_back(rect);
    // A band that widens one beside it (a slat's next column) joins it, when no copy since
    // lies over the two: a transition then keeps a band for each slat, not one for each step.
    const QRect beside = area.adjusted(-1, 0, 1, 0);
    for (auto band = pending_.rbegin(); band != pending_.rend(); ++band) {
        const QRect& at = band->area;
        if (at.top() == area.top() && at.height() == area.height() && sameCopy(*band) &&
            std::max(at.right(), area.right()) - std::min(at.left(), area.left()) < at.width() + area.width()) {
            band->area = at.united(area);
            return;
        }
        if (meet(at, beside)) break;
    }
    pending_.push_back({from, key, shift, area});
    // A bound on what one look at the drawing copies, on the drawings held meanwhile, and on the
    // loops above, which each copy of a step of thousands of cells runs over every pending band.
    constexpr std::size_t kMostPending = 64;
    if (pending_.size() >= kMostPending) MakePendingCopies();
}

bool PictureBox::SamePixels(const QImage& from, QPoint shift, const QRect& area) const {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(from.constScanLine(y - shift.y())) + (area.left() - shift.x());
        const auto* drawn = reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y)) + area.left();
        for (int i = 0; i < area.width(); ++i)
            if (source[i] != drawn[i]) return false;
    }
    return true;
}

void PictureBox::MakePendingCopies() const {
    if (pending_.empty()) return;
    const std::vector<PendingBand> bands = std::exchange(pending_, {});
    if (SharesCoveringSource(bands)) return;
    std::vector<QRegion> areas;
    for (const PendingBand& band : bands) {
        areas.emplace_back(band.area);
        NoteDrawn(band.area);
    }
    QImage& drawing = Drawing();
    if (drawing.isNull()) return;
    CopyBands(bands, areas, reinterpret_cast<std::uint32_t*>(drawing.bits()), drawing.bytesPerLine() / 4, QPoint(0, 0));
}

bool PictureBox::SharesCoveringSource(const std::vector<PendingBand>& bands) const {
    const QImage& from = bands.front().from;
    if (from.size() != size_) return false;
    qint64 area = 0;
    for (const PendingBand& band : bands) {
        if (band.shift != QPoint(0, 0) || band.key != bands.front().key) return false;
        area += qint64{band.area.width()} * band.area.height();
    }
    // Bands of less area than the box cannot cover it: the union is not worth making.
    if (area < qint64{size_.width()} * size_.height()) return false;
    QRegion covered;
    for (const PendingBand& band : bands) covered += band.area;
    if (!(QRegion(QRect(QPoint(0, 0), size_)) - covered).isEmpty()) return false;
    // The slats of a transition have brought all of one picture: the box is that picture.
    QImage drawing = std::exchange(image_, from);
    if (drawing.size() == size_ && drawing.isDetached()) spare_ = std::move(drawing);
    backColorOnly_ = QRegion();
    return true;
}

void PictureBox::NoteDrawn(const QRect& area) const {
    if (backColorOnly_.isEmpty()) return;
    backColorOnly_ -= area;
    // Many small cells cut it into ever more pieces, each cut dearer: past a few the drawing is
    // read instead.
    constexpr int kMostPieces = 64;
    if (backColorOnly_.rectCount() > kMostPieces) backColorOnly_ = QRegion();
}

QRegion PictureBox::PaintWithoutLooking(const DirectPaint& paint, QPoint origin, const QRegion& shown) const {
    if (pending_.empty() && backColorOnly_.isEmpty()) return {};
    if (paint.image->format() != QImage::Format_RGB32) return {};
    const QPoint shift = origin + paint.offset;
    const QRegion inside = shown.translated(-origin) & QRect(QPoint(0, 0), size_) & paint.image->rect().translated(-shift);
    // Many pending cells under a paint of many pieces cost more to sort out piece by piece than
    // the copies themselves: the drawing is brought up to date and painted from instead.
    constexpr qsizetype kMostPieceWork = 4096;
    if (static_cast<qsizetype>(pending_.size()) * inside.rectCount() > kMostPieceWork) return {};
    // Under a pending copy the drawing is not up to date: there the paint takes the copy's pixels.
    std::vector<QRegion> parts;
    QRegion covered;
    for (const PendingBand& band : pending_) {
        parts.push_back(inside & band.area);
        covered += parts.back();
    }
    CopyBands(pending_, parts, paint.Row(0), paint.image->bytesPerLine() / 4, shift);
    // What nobody drew on since the box was cleared is painted as the drawing holds it, without
    // reading the drawing's untouched memory.
    const QRegion filled = (inside & backColorOnly_) - covered;
    FillRegionOnto(paint, backColor_, filled.translated(origin));
    return (covered + filled).translated(origin);
}

void PictureBox::CopyBands(const std::vector<PendingBand>& bands, const std::vector<QRegion>& parts, std::uint32_t* to,
                           qsizetype stride, QPoint shift) {
    // A band's column at a time: its rows lie a stride apart, which the processor streams, where
    // going across all bands row by row jumps between them.
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const PendingBand& band = bands[i];
        const qsizetype fromStride = band.from.bytesPerLine() / 4;
        for (const QRect& rect : parts[i]) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(band.from.constScanLine(rect.top() - band.shift.y())) +
                               (rect.left() - band.shift.x());
            std::uint32_t* row = to + (rect.top() + shift.y()) * stride + rect.left() + shift.x();
            for (int y = rect.top(); y <= rect.bottom(); ++y, from += fromStride, row += stride)
                CopyPixels(from, row, rect.width());
        }
    }
}

QRegion PictureBox::TakeChanged() {
    std::vector<QRect> rects = std::exchange(changedRects_, {});
    for (const QRect& rect : std::exchange(changed_, QRegion())) rects.push_back(rect);
    return UnionOfRects(std::move(rects));
}

}  // namespace platform
