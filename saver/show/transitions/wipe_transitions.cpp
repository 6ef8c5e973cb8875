#include "saver/show/transitions/wipe_transitions.h"

#include "platform/runtime/rounding.h"
#include "saver/show/transitions/step_delay.h"

#include <cmath>

namespace show {

namespace {

using platform::NearestLong;
using platform::PictureBox;

// The rectangle (x, y, width, height) of source copied to the same place of the frame.
void CopyToFrame(TransitionScope& scope, const PictureBox& source, int x, int y, int width, int height) {
    scope.pictures.Picture2.CopyRect(source, x, y, width, height, x, y);
}

// a / b in floating point, as the sizes are divided before rounding.
double Quotient(int a, int b) { return static_cast<double>(a) / b; }

// What follows a drawn step: its delay, then one pump. The caller tests Quitting next.
platform::Task EndOfStep(TransitionScope& scope, std::int16_t p) {
    co_await StepDelay(scope, p);
    co_await PumpEvents(scope);
}

enum class Band { Rows, Columns };

// A band across the whole frame: the rows at..at + thickness - 1 (length pixels wide), or
// the columns at..at + thickness - 1 (length pixels high).
void CopyBand(TransitionScope& scope, const PictureBox& source, Band band, int at, int thickness, int length) {
    if (band == Band::Rows) {
        CopyToFrame(scope, source, 0, at, length, thickness);
    } else {
        CopyToFrame(scope, source, at, 0, thickness, length);
    }
}

// One step of a curtain: both strips of s pixels, then the step's end.
platform::Task CurtainStep(TransitionScope& scope, const PictureBox& source, Band band, int first, int second,
                           std::int16_t s, int length, std::int16_t p) {
    CopyBand(scope, source, band, first, s, length);
    CopyBand(scope, source, band, second, s, length);
    co_await EndOfStep(scope, p);
}

// count + 2 slats, pitch apart, grow from 1 to pitch + 1 pixels; a slat a step.
platform::Task Blinds(TransitionScope& scope, const PictureBox& source, Band band, int pitch, std::int16_t count,
                      std::int16_t p) {
    PictureBox& frame = scope.pictures.Picture2;
    frame.Visible = true;
    const int extent = band == Band::Rows ? frame.ScaleHeight() : frame.ScaleWidth();
    const int length = band == Band::Rows ? frame.ScaleWidth() : frame.ScaleHeight();
    for (int thickness = 1; thickness <= pitch + 1; ++thickness) {
        for (int i = 0; i <= count + 1; ++i) {
            if (Quitting(scope)) co_return;
            // The band of this thickness is the band of the last one and its new row or column:
            // the rest holds the same pixels of the same source already.
            CopyBand(scope, source, band, pitch * i + thickness - 1, 1, length);
            co_await EndOfStep(scope, p);
        }
    }
    if (Quitting(scope)) co_return;
    // On a frame of fewer than about 160 pixels the rounded pitch leaves the slats short of the
    // far edge (a pitch of 0 below 13 pixels); what they left is copied in one band.
    const int reach = pitch * (count + 2) + 1;
    if (reach < extent) CopyBand(scope, source, band, reach, extent - reach, length);
}

int HorizontalPitch(const TransitionScope& scope, std::int16_t count) {
    return static_cast<int>(std::floor(Quotient(scope.pictures.Picture2.ScaleHeight(), count) + 0.5));
}

int VerticalPitch(const TransitionScope& scope, std::int16_t count) {
    return scope.pictures.Picture2.ScaleWidth() / count;  // floor: no half added
}

// Columns of s pixels, 0 to last, from left to right; a column a step.
platform::Task ColumnSweep(TransitionScope& scope, const PictureBox& source, std::int16_t s, int last, int height,
                           std::int16_t p) {
    scope.pictures.Picture2.Visible = true;
    for (int i = 0; i <= last; ++i) {
        if (Quitting(scope)) co_return;
        CopyBand(scope, source, Band::Columns, i * s, s, height);
        co_await EndOfStep(scope, p);
    }
}

enum class PassEnd { DelayThenPump, PumpThenDelay };

// One pass per column (passes of Band::Columns) or row of the grid of gridBox. A pass copies every
// other cell of its band from the near side, and the cell beside each from the far side of the
// frame, so that lines alternate: rows from the left and the right, or columns from the top and
// the bottom.
platform::Task Stripes(TransitionScope& scope, const PictureBox& source, const PictureBox& gridBox, Band passes,
                       std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p, PassEnd passEnd) {
    const bool overColumns = passes == Band::Columns;
    const PictureBox& frame = scope.pictures.Picture2;
    const int passStep = overColumns ? cellWidth : cellHeight;
    const int cellStep = overColumns ? cellHeight : cellWidth;
    const int passCount = NearestLong(Quotient(overColumns ? gridBox.ScaleWidth() : gridBox.ScaleHeight(), passStep));
    const int lastCell = NearestLong(Quotient(overColumns ? gridBox.ScaleHeight() : gridBox.ScaleWidth(), cellStep));
    const int farSide = overColumns ? frame.ScaleWidth() : frame.ScaleHeight();
    // along: where the pass lies; across: the cell's place within it.
    const auto copyCell = [&](int along, int across) {
        if (overColumns) {
            CopyToFrame(scope, source, along, across, cellWidth, cellHeight);
        } else {
            CopyToFrame(scope, source, across, along, cellWidth, cellHeight);
        }
    };
    for (int i = 0; i < passCount; ++i) {
        for (int j = 0; j <= lastCell; j += 2) {
            if (Quitting(scope)) co_return;
            copyCell(i * passStep, j * cellStep);
            copyCell(farSide - i * passStep, (j + 1) * cellStep);
        }
        if (passEnd == PassEnd::PumpThenDelay) {
            co_await PumpEvents(scope);
            co_await StepDelay(scope, p);
        } else {
            co_await EndOfStep(scope, p);
        }
    }
}

// Stripes of the new picture, then the two bands at the ends of the passes that the far-side
// cells and the rounded grid leave: two passes wide at the start, one at the end.
platform::Task StripesIn(TransitionScope& scope, Band passes, std::int16_t cellWidth, std::int16_t cellHeight,
                         std::int16_t p, PassEnd passEnd) {
    ShowPictures& pictures = scope.pictures;
    const PictureBox& picture = pictures.Picture1;
    pictures.Picture2.Visible = true;
    co_await Stripes(scope, picture, picture, passes, cellWidth, cellHeight, p, passEnd);
    if (Quitting(scope)) co_return;
    const bool overColumns = passes == Band::Columns;
    const int passStep = overColumns ? cellWidth : cellHeight;
    const int extent = overColumns ? picture.ScaleWidth() : picture.ScaleHeight();
    const int length = overColumns ? picture.ScaleHeight() : picture.ScaleWidth();
    CopyBand(scope, picture, passes, 0, 2 * passStep, length);
    CopyBand(scope, picture, passes, extent - passStep, passStep, length);
}

}  // namespace

void PlainIn(TransitionScope& scope) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.AutoRedraw = true;
    pictures.Picture2.Visible = true;
    CopyToFrame(scope, pictures.Picture1, 0, 0, pictures.Picture1.ScaleWidth(), pictures.Picture1.ScaleHeight());
}

void PlainOut(TransitionScope& scope) { scope.pictures.Picture2.SetPicture({}); }

platform::Task CurtainsSidesOpen(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.Visible = true;
    const int width = pictures.Picture2.ScaleWidth();
    const int height = pictures.Picture1.ScaleHeight();
    int x1 = NearestLong(width / 2.0);
    int x2 = x1 + s;
    while (!Quitting(scope) && (x1 <= width + s || x2 >= -s)) {
        co_await CurtainStep(scope, pictures.Picture1, Band::Columns, x1, x2, s, height, p);
        x2 -= s;
        x1 += s;
    }
}

platform::Task CurtainsSidesClose(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    const double middle = pictures.Picture2.ScaleWidth() / 2.0;
    const int height = pictures.Picture3.ScaleHeight();
    int x1 = 0;
    int x2 = pictures.Picture3.ScaleWidth();  // the first right column lies just outside the frame
    while (!Quitting(scope) && (x1 <= middle + s || x2 >= middle - s)) {
        co_await CurtainStep(scope, pictures.Picture3, Band::Columns, x1, x2, s, height, p);
        x2 -= s;
        x1 += s;
    }
}

platform::Task CurtainsTopBottomOpen(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.Visible = true;
    const int height = pictures.Picture2.ScaleHeight();
    const int width = pictures.Picture1.ScaleWidth();
    int y1 = height / 2;  // floor
    int y2 = y1 + s;
    while (!Quitting(scope) && (y1 <= height || y2 >= -s)) {
        co_await CurtainStep(scope, pictures.Picture1, Band::Rows, y1, y2, s, width, p);
        y2 -= s;
        y1 += s;
    }
}

platform::Task CurtainsTopBottomClose(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    const int width = pictures.Picture2.ScaleWidth();
    const int height = pictures.Picture2.ScaleHeight();
    const double middle = height / 2.0;
    int y1 = -s;  // both first rows lie just outside the frame
    int y2 = height;
    while (!Quitting(scope) && (y1 < middle || y2 > middle)) {
        co_await CurtainStep(scope, pictures.Picture3, Band::Rows, y1, y2, s, width, p);
        y1 += s;
        y2 -= s;
    }
}

platform::Task BlindsVerticalIn(TransitionScope& scope, std::int16_t count, std::int16_t p) {
    co_await Blinds(scope, scope.pictures.Picture1, Band::Columns, VerticalPitch(scope, count), count, p);
    scope.RetakePointer = -1;
}

platform::Task BlindsVerticalOut(TransitionScope& scope, std::int16_t count, std::int16_t p) {
    co_await Blinds(scope, scope.pictures.Picture3, Band::Columns, VerticalPitch(scope, count), count, p);
}

platform::Task BlindsHorizontalIn(TransitionScope& scope, std::int16_t count, std::int16_t p) {
    co_await Blinds(scope, scope.pictures.Picture1, Band::Rows, HorizontalPitch(scope, count), count, p);
    scope.RetakePointer = -1;
}

platform::Task BlindsHorizontalOut(TransitionScope& scope, std::int16_t count, std::int16_t p) {
    co_await Blinds(scope, scope.pictures.Picture3, Band::Rows, HorizontalPitch(scope, count), count, p);
}

platform::Task SlidesIn(TransitionScope& scope, std::int16_t n, std::int16_t p) {
    ShowPictures& pictures = scope.pictures;
    pictures.Picture2.Visible = true;
    // Single precision, as the positions were designed: 800 pixels give -800, -797, ..., 0.
    const float step = static_cast<float>(pictures.Picture2.ScaleWidth()) / static_cast<float>(n);
    for (int b = 0; b <= n; ++b) {
        if (Quitting(scope)) co_return;
        const float position = static_cast<float>(b) * step - static_cast<float>(pictures.Picture2.ScaleWidth());
        pictures.Picture2.CopyRect(pictures.Picture1, 0, 0, pictures.Picture1.ScaleWidth(),
                                   pictures.Picture1.ScaleHeight(), NearestLong(position), 0);
        co_await EndOfStep(scope, p);
    }
}

platform::Task SlidesOut(TransitionScope& scope, std::int16_t s, std::int16_t p) {
    const ShowPictures& pictures = scope.pictures;
    const int last = NearestLong(Quotient(pictures.Picture2.ScaleWidth(), s));
    co_await ColumnSweep(scope, pictures.Picture3, s, last, pictures.Picture3.ScaleHeight(), p);
}

platform::Task StripesSidesIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t p) {
    co_await StripesIn(scope, Band::Columns, cellWidth, cellHeight, p, PassEnd::PumpThenDelay);
}

platform::Task StripesSidesOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight,
                               std::int16_t p) {
    const ShowPictures& pictures = scope.pictures;
    co_await Stripes(scope, pictures.Picture3, pictures.Picture2, Band::Columns, cellWidth, cellHeight, p,
                     PassEnd::DelayThenPump);
}

platform::Task StripesTopBottomIn(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight,
                                  std::int16_t p) {
    co_await StripesIn(scope, Band::Rows, cellWidth, cellHeight, p, PassEnd::DelayThenPump);
}

platform::Task StripesTopBottomOut(TransitionScope& scope, std::int16_t cellWidth, std::int16_t cellHeight,
                                   std::int16_t p) {
    const ShowPictures& pictures = scope.pictures;
    co_await Stripes(scope, pictures.Picture3, pictures.Picture2, Band::Rows, cellWidth, cellHeight, p,
                     PassEnd::DelayThenPump);
}

}  // namespace show
