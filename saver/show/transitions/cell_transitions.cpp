#include "saver/show/transitions/cell_transitions.h"

#include "platform/runtime/rounding.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/frame_steps.h"

#include <algorithm>

namespace show {

namespace {

using platform::NearestLong;
using platform::PictureBox;

// a / b in floating point, as the sizes are divided before rounding.
double Quotient(int a, int b) { return static_cast<double>(a) / b; }

// A uniform value in [0, 1) from the saver's generator, so a seed replays the blocks.

platform::Task RandomBlocks(TransitionScope& scope, const PictureBox& source, std::int16_t s, std::int16_t p) {
    const PictureBox& frame = scope.pictures.Picture2;
    std::int32_t side = s;
    for (int pass = 1; pass <= 8; ++pass, side *= 2) {
        const int a = NearestLong(Quotient(frame.ScaleWidth(), side));
        const int b = NearestLong(Quotient(frame.ScaleHeight(), side));
        // The grid reaches one block beyond the frame; blocks may fall on one place twice.
        const double blocks = (a + 1) * 1.5 * (b + 1);
        for (int n = 0; n < blocks; ++n) {
            if (Quitting(scope)) co_return;
            const int c = NearestLong(scope.state.BlockRandom.Next() * a);
            const int d = NearestLong(scope.state.BlockRandom.Next() * b);
            CopyToFrame(scope, source, c * side, d * side, side, side);
            co_await EndOfStep(scope, p);
        }
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, source);  // chance alone does not cover every block
}

// Ring i holds the cells |dx| + |dy| = i around the centre of the grid of gridBox, copied from
// the top clockwise; each side is the one before turned a quarter. A ring that changed nothing
// is not waited for. The cells are copied double size: half-cell centres round to places that
// single cells would leave gaps between.
platform::Task Diamond(TransitionScope& scope, const PictureBox& source, const PictureBox& gridBox,
                       std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p) {
    const int a = NearestLong(Quotient(gridBox.ScaleWidth(), cellWidth));
    const int b = NearestLong(Quotient(gridBox.ScaleHeight(), cellHeight));
    const double cx = a / 2.0;
    const double cy = b / 2.0;
    const auto copyCell = [&](int dx, int dy) {
        CopyToFrame(scope, source, NearestLong((cx + dx) * cellWidth), NearestLong((cy + dy) * cellHeight),
                    2 * cellWidth, 2 * cellHeight);
    };
    const int rings = std::max(a, b);
    for (int i = 1; i <= rings; ++i) {
        if (Quitting(scope)) co_return;
        for (int k = 0; k < i; ++k) copyCell(k, k - i);
        for (int k = 0; k < i; ++k) copyCell(i - k, k);
        for (int k = 0; k < i; ++k) copyCell(-k, i - k);
        for (int k = 0; k < i; ++k) copyCell(k - i, -k);
        co_await EndOfStepIfChanged(scope, p);  // the rings beyond the frame's corners change nothing
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, source);  // a grid of no rings (a frame under 2 cells) or too few for the corners
}

enum class TopRowEnd { AtLeftColumn, BesideLeftColumn };

// Laps from the border inwards over the grid of gridBox: down the left column, along the bottom
// row, up the right column, back along the top row. The first lap runs one cell beyond the grid
// at the bottom and the right, so the second one covers the picture's last row and column.
platform::Task Spiral(TransitionScope& scope, const PictureBox& source, const PictureBox& gridBox, std::int16_t s,
                      std::int16_t p, TopRowEnd topRowEnd) {
    int cols = NearestLong(Quotient(gridBox.ScaleWidth(), s));
    int rows = NearestLong(Quotient(gridBox.ScaleHeight(), s));
    int left = 0, top = 0;
    int x = 0, y = 0;  // the current cell in pixels
    const int topRowStop = topRowEnd == TopRowEnd::AtLeftColumn ? 0 : 1;
    while (left < cols || top < rows) {
        for (int l = top; l <= rows + 1; ++l) {
            if (Quitting(scope)) co_return;
            y = s * l;
            CopyToFrame(scope, source, x, y, s, s);
            co_await EndOfStep(scope, p);  // only this side waits
        }
        y -= s;
        for (int l = left; l <= cols + 1; ++l) {
            if (Quitting(scope)) co_return;
            x = s * l;
            CopyToFrame(scope, source, x, y, s, s);
            co_await PumpEvents(scope);
        }
        x -= s;
        for (int l = rows; l >= top; --l) {
            if (Quitting(scope)) co_return;
            y = s * l;
            CopyToFrame(scope, source, x, y, s, s);
            co_await PumpEvents(scope);
        }
        for (int l = cols; l >= left + topRowStop; --l) {
            if (Quitting(scope)) co_return;
            x = s * l;
            CopyToFrame(scope, source, x, y, s, s);
            co_await PumpEvents(scope);
        }
        ++left;
        --cols;
        ++top;
        --rows;
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, source);  // what the laps left
}

enum class DiagonalEnd {
    Out,  // steps 0 to count, cells 0 to i
    In,   // 30 steps more and one cell more a step
};

// Step i copies the cells whose column plus row is i, from the top-left corner (types 18, 20)
// and mirrored from the bottom-right one (19, 20). Cells h high in b rows, w wide.
platform::Task Diagonal(TransitionScope& scope, const PictureBox& source, std::int16_t type, DiagonalEnd end,
                        std::int32_t wholeP) {
    const PictureBox& frame = scope.pictures.Picture2;
    const int width = frame.ScaleWidth();
    const int height = frame.ScaleHeight();
    // 8 - DF has no cells for DF 8 to 10: they get the slowest Diagonal there is, 1-pixel rows.
    // A frame lower than half a cell still gets one row, and a narrow one cells 1 pixel wide.
    const int h = std::max(8 - scope.saver.settings.DelayFactor, 1);
    const int b = std::max(NearestLong(Quotient(height, h)), 1);
    const int w = std::max(NearestLong(Quotient(width, b)), 1);
    int count = 2 * (b + 15);
    if (type == effect::kDiagonalFromBothCorners) count = NearestLong(count / 2.0);
    const int lastStep = end == DiagonalEnd::In ? count + 30 : count;
    const auto p = static_cast<std::int16_t>(std::clamp(NearestLong(Quotient(wholeP, lastStep + 1)), 0, 32767));
    const int extraCell = end == DiagonalEnd::In ? 1 : 0;  // at x = -w, outside the frame
    const bool fromTopLeft = type == effect::kDiagonalFromTopLeft || type == effect::kDiagonalFromBothCorners;
    const bool fromBottomRight =
        type == effect::kDiagonalFromBottomRight || type == effect::kDiagonalFromBothCorners;
    // Cells with x beyond width or y beyond height are skipped: j from i - lastColumn to lastRow.
    const int lastColumn = width / w;
    const int lastRow = height / h;
    for (int i = 0; i <= lastStep; ++i) {
        if (Quitting(scope)) co_return;
        for (int j = std::max(0, i - lastColumn); j <= std::min(i + extraCell, lastRow); ++j) {
            const int x = (i - j) * w;
            const int y = h * j;
            if (fromBottomRight) CopyToFrame(scope, source, width - w - x, height - h - y, w, h);
            if (fromTopLeft) CopyToFrame(scope, source, x, y, w, h);
        }
        co_await EndOfStep(scope, p);
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, source);  // a narrow, tall frame has more columns than the steps reach
}

// Picture3 takes the frame's size before it is copied over it.
void SizeBlankToFrame(ShowPictures& pictures) { pictures.Picture3.SetSize(pictures.Picture2.Width(), pictures.Picture2.Height()); }

}  // namespace

platform::Task RandomBlocksIn(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    scope.pictures.Picture2.Visible = true;
    co_await RandomBlocks(scope, scope.pictures.Picture1, s, p);
}

platform::Task RandomBlocksOut(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    co_await RandomBlocks(scope, scope.pictures.Picture3, s, p);
}

platform::Task DiamondIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.AutoRedraw = false;
    pictures.Picture2.Visible = true;
    // Ring 1's double cells cover the centre.
    co_await Diamond(scope, pictures.Picture1, pictures.Picture1, cellWidth, cellHeight, p);
}

platform::Task DiamondOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    SizeBlankToFrame(pictures);
    pictures.Picture2.AutoRedraw = false;
    pictures.Picture2.Visible = true;
    const int a = NearestLong(Quotient(pictures.Picture2.ScaleWidth(), cellWidth));
    const int b = NearestLong(Quotient(pictures.Picture2.ScaleHeight(), cellHeight));
    CopyToFrame(scope, pictures.Picture3, NearestLong(a / 2.0 * cellWidth), NearestLong(b / 2.0 * cellHeight),
                cellWidth, cellHeight);
    co_await Diamond(scope, pictures.Picture3, pictures.Picture2, cellWidth, cellHeight, p);
}

platform::Task SpiralIn(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.AutoRedraw = false;
    pictures.Picture2.Visible = true;
    co_await Spiral(scope, pictures.Picture1, pictures.Picture1, s, p, TopRowEnd::BesideLeftColumn);
}

platform::Task SpiralOut(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.AutoRedraw = false;
    co_await Spiral(scope, pictures.Picture3, pictures.Picture2, s, p, TopRowEnd::AtLeftColumn);
}

platform::Task DiagonalIn(TransitionScope& scope, std::int16_t type, std::int32_t wholeP) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.SetSize(pictures.Picture1.Width(), pictures.Picture1.Height());
    pictures.Picture2.Visible = true;
    co_await Diagonal(scope, pictures.Picture1, type, DiagonalEnd::In, wholeP);
}

platform::Task DiagonalOut(TransitionScope& scope, std::int16_t type, std::int32_t wholeP) {
    ShowPictures& pictures = scope.pictures;
    SizeBlankToFrame(pictures);
    pictures.Picture2.Visible = true;
    co_await Diagonal(scope, pictures.Picture3, type, DiagonalEnd::Out, wholeP);
}

}  // namespace show
