#include "platform/forms/picture_box.h"

#include "platform/files/picture_file.h"
#include "platform/forms/filled_image.h"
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
    size_ = size;
    spare_ = QImage();
    ChangedAll();
    if (image_.isNull()) return;
    const QImage old = std::exchange(image_, FilledImage(size_, backColor_));
    PaintPicture(old, 0, 0);
}

void PictureBox::SetBackColor(QRgb color) {
    backColor_ = color;
    Cls();
}

void PictureBox::Cls() {
    ChangedAll();
    // A picture that covers the whole box is the cleared drawing itself, shared and not copied.
    if (!picture_.isNull() && picture_.size() == size_) {
        image_ = picture_;
        return;
    }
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
    if (!image_.isNull()) return image_;
    if (spare_.isNull()) {
        image_ = FilledImage(size_, backColor_);
    } else {
        image_ = std::exchange(spare_, QImage());
        image_.fill(backColor_);
    }
    return image_;
}

void PictureBox::PaintPicture(const QImage& source, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || source.isNull()) return;
    if (source.size() == QSize(width, height)) return PaintPicture(source, x, y);
    PaintPicture(source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), x, y);
}

void PictureBox::PaintPicture(const QImage& source, int x, int y) {
    if (source.isNull() || Surface().isNull()) return;
    const QImage kept = source;  // source may be this box's own drawing, which painting detaches
    QPainter painter(&image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, kept);
    changedRects_.push_back(QRect(QPoint(x, y), kept.size()) & image_.rect());
}

void PictureBox::Draw(const std::function<void(QPainter&)>& draw) {
    if (Surface().isNull()) return;
    QPainter painter(&image_);
    draw(painter);
    ChangedAll();
}

void PictureBox::CopyRect(const PictureBox& source, int sourceX, int sourceY, int width, int height, int x, int y) {
    if (width <= 0 || height <= 0) return;
    // A copy, not a reference: when source is this box, writing below detaches the drawing from it.
    const QImage from = source.Image();
    // A cleared box given all of a drawing of its own size shares it: nothing to fill or copy.
    if (image_.isNull() && !from.isNull() && from.size() == size_ && sourceX == 0 && sourceY == 0 && x == 0 && y == 0 &&
        width >= size_.width() && height >= size_.height()) {
        image_ = from;
        changedRects_.push_back(image_.rect());
        return;
    }
    if (from.isNull() || Surface().isNull()) return;
    const QPoint shift(x - sourceX, y - sourceY);
    const QRect area = QRect(x, y, width, height) & image_.rect() & from.rect().translated(shift);
    if (area.isEmpty()) return;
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
        if (columns <= 8) {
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

QRegion PictureBox::TakeChanged() {
    // Pairwise unions: each region is merged about log n times, not n times.
    std::vector<QRegion> regions(changedRects_.begin(), changedRects_.end());
    changedRects_.clear();
    regions.push_back(std::exchange(changed_, QRegion()));
    while (regions.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < regions.size(); i += 2)
            regions[kept++] = i + 1 < regions.size() ? regions[i].united(regions[i + 1]) : std::move(regions[i]);
        regions.resize(kept);
    }
    return std::move(regions.front());
}

}  // namespace platform
