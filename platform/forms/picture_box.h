#pragma once
// A picture box of the form toolkit with retained drawing: everything drawn into it stays in a
// 32-bit image that a window presents and that other boxes copy from. Sizes on the form are in
// twips; the drawing area is in pixels. The box has no border, so both describe the same area.
#include "platform/forms/frame_memory.h"
#include "platform/forms/region_copy.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QRgb>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The toolkit's face colour, the back colour of a box nobody changed.
inline constexpr QRgb kFaceColor = 0xFFC0C0C0;

// Design-time properties, in the order the toolkit lists them.
struct PictureBoxDesign {
    bool AutoSize = false;    // a new picture resizes the box to the picture
    bool AutoRedraw = false;  // kept for the window that presents the box; drawing is retained either way
    bool Visible = true;
    QRgb BackColor = kFaceColor;
};

// source scaled smoothly (area-averaging when it shrinks) to size; source itself when it has
// that size already.
QImage SmoothScaled(const QImage& source, QSize size);

class PictureBox {
public:
    explicit PictureBox(const PictureBoxDesign& design = {});

    bool AutoSize;
    bool AutoRedraw;
    bool Visible;

    std::int32_t Width() const;   // twips
    std::int32_t Height() const;  // twips
    // The new size in twips, rounded to whole pixels. The drawing keeps its top-left part; new
    // area shows the back colour.
    void SetSize(std::int32_t widthTwips, std::int32_t heightTwips);
    std::int32_t ScaleWidth() const { return size_.width(); }    // pixels
    std::int32_t ScaleHeight() const { return size_.height(); }  // pixels

    QRgb BackColor() const { return backColor_; }
    // As in the toolkit, a new back colour clears the box.
    void SetBackColor(QRgb color);

    // Clears what was drawn: the back colour with the picture over it at (0, 0).
    void Cls();

    // The picture property: the background of the drawing, empty when none.
    const QImage& Picture() const { return picture_; }
    // Takes picture (converted to 32 bits) and clears the drawing to it; with AutoSize a picture
    // that is not empty sizes the box. An empty picture leaves the size as it is.
    void SetPicture(const QImage& picture);
    // SetPicture with the picture of a BMP, JPEG or GIF file; an empty path gives an empty picture.
    // False, with the box unchanged, when the file cannot be shown (ReadPicture).
    bool LoadPicture(const std::string& path);

    // The retained drawing, ScaleWidth x ScaleHeight pixels (a null image when that has no area).
    const QImage& Image() const;

    // source scaled smoothly (area-averaging when it shrinks) into the rectangle at (x, y) of
    // width x height pixels; clipped to the box. Nothing when the rectangle has no area.
    void PaintPicture(const QImage& source, int x, int y, int width, int height);
    // source copied unscaled with its top-left corner at (x, y); clipped to the box.
    void PaintPicture(const QImage& source, int x, int y);

    // The width x height rectangle at (sourceX, sourceY) of source's drawing copied 1:1 to
    // (x, y) of this box's drawing. Only the part that lies inside both drawings is copied; the
    // rest of the destination rectangle stays as it was. Nothing when a side is 0 or less. Only
    // what the copy changed counts as drawn on (TakeChanged): each run of changed rows, over the
    // columns that changed in them. A narrow band from another box (but a small cell that falls on
    // no copy still to be made, which is made at once) is what copies of the band since the
    // drawing was last looked at did not already bring, whether or not its pixels differ: those
    // copies are made together when the drawing is next looked at or drawn on.
    // Copies of one source to the same place that come to cover the whole box leave it sharing
    // that source's drawing, with nothing copied.
    void CopyRect(const PictureBox& source, int sourceX, int sourceY, int width, int height, int x, int y);

    // Paints what of shown it can without a look at the drawing, the box's top-left corner at
    // origin (both in the painter's points): the pixels of the pending copies of narrow bands
    // (CopyRect) straight from their sources, the copies staying pending, and where nothing was
    // drawn since the box was cleared, its back colour. Returns the part of shown so painted: only
    // the rest needs painting from the drawing (Image), which a look would bring up to date first.
    // Many copies under a paint of many pieces are left to that look.
    QRegion PaintWithoutLooking(const DirectPaint& paint, QPoint origin, const QRegion& shown) const;

    // A new drawing is made in memory when it is free and large enough, its pages already there.
    void UseFrameMemory(std::shared_ptr<FrameMemory> memory) { frameMemory_ = std::move(memory); }

    // draw paints straight on the drawing (texts, lines), clipped to the box.
    void Draw(const std::function<void(QPainter&)>& draw);

    // The area drawn on since the last call (a new size, picture or clearing counts as all of
    // it), in the box's pixels; a window presenting the box needs to show only that again.
    QRegion TakeChanged();
    // Whether anything was drawn on since TakeChanged was last called: false means no pixel changed.
    bool HasChanged() const { return !changed_.isEmpty() || !changedRects_.empty(); }

private:
    // A copy from another box's drawing, not made yet.
    struct PendingBand {
        QImage from;   // shared: the source drawing as it was at the copy
        qint64 key;    // from's cache key, which tells copies of one drawing
        QPoint shift;  // from the source's pixels to this box's
        QRect area;    // in this box's pixels, inside both drawings
    };

    // The drawing with every pending band copy made.
    QImage& Surface() const;
    // A drawing of the box's size in its back colour: in the frame memory when that is free.
    QImage NewDrawing() const;
    // The drawing, made when the box was only its back colour; pending copies are not in it.
    QImage& Drawing() const;
    void DeferBand(const QImage& from, QPoint shift, const QRect& area);
    // Copies area (inside both drawings; none of it under a pending copy) from from, writing and
    // reporting changed only the pixels that differ.
    void CopyDiffering(const QImage& from, QPoint shift, const QRect& area);
    // Whether the drawing's area holds the pixels of from there shifted by shift.
    bool SamePixels(const QImage& from, QPoint shift, const QRect& area) const;
    // Makes the pending copies: the drawing is then up to date.
    void MakePendingCopies() const;
    // When bands are all copies of one drawing of the box's size to the same place, and cover
    // the box, the box takes that drawing. False, with nothing changed, otherwise.
    bool SharesCoveringSource(const std::vector<PendingBand>& bands) const;
    // area of the drawing was drawn on: it holds the back colour no more.
    void NoteDrawn(const QRect& area) const;
    // Each band's part (in this box's pixels) copied to the pixel at that point plus shift of the
    // rows at to, stride pixels apart: band after band, in the order of the copies, so the last
    // copy over a pixel wins.
    static void CopyBands(const std::vector<PendingBand>& bands, const std::vector<QRegion>& parts,
                          std::uint32_t* to, qsizetype stride, QPoint shift);
    void ChangedAll() {
        changed_ = QRect(QPoint(0, 0), size_);
        changedRects_.clear();
    }

    QSize size_{0, 0};
    QImage picture_;
    // Null while the drawing is only the back colour: a cleared box costs nothing until drawn on
    // or looked at, however large it is.
    mutable QImage image_;
    // The last cleared drawing of this size, when nobody else held it: the next one reuses it.
    mutable QImage spare_;
    std::shared_ptr<FrameMemory> frameMemory_;
    mutable std::vector<PendingBand> pending_;
    // Where the drawing holds only the back colour, pending copies aside: all of it while the
    // drawing is not made.
    mutable QRegion backColorOnly_;
    QRegion changed_;
    // Areas drawn since changed_ was last brought up to date: a step of many small copies adds
    // them to the region at once, not one by one into an ever larger region.
    std::vector<QRect> changedRects_;
    QRgb backColor_;
};

}  // namespace platform
