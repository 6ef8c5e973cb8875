#include "saver/show/transitions/circle_transitions.h"

#include "platform/runtime/rounding.h"
#include "saver/show/transitions/frame_steps.h"
#include "saverlib/random_numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace show {

namespace {

using platform::NearestLong;
using platform::PictureBox;

// The pixels x1 to x2 - 1 of the rows y + i and y - i of a circle of radius r at (x, y):
// rint(x - d) to rint(x + d), d the half chord at i.
struct Span {
    int x1;
    int x2;
};

Span RowSpan(int r, int i, int x) {
    const double d = std::sqrt(static_cast<double>(r) * r - static_cast<double>(i) * i);
    return {NearestLong(x - d), NearestLong(d + x)};
}

// The filled circle of radius r at (x, y), row by row, less the circle of radius inner (below r)
// that was copied from the same source before: each step of a growing circle copies only its new
// ring. An inner radius below 0 fills the whole circle. copy(row, x1, x2) copies the pixels x1 to
// x2 - 1 of a row of the frame.
template <typename CopySpan>
void FillRing(int height, int r, int inner, int x, int y, const CopySpan& copy) {
    for (int i = 0; i <= r; ++i) {
        const Span outer = RowSpan(r, i, x);
        const auto copyRow = [&](int row) {
            if (row < 0 || row >= height) return;  // most rows of the big circles lie beyond the frame
            if (i > inner) return copy(row, outer.x1, outer.x2);
            const Span done = RowSpan(inner, i, x);  // within outer
            copy(row, outer.x1, done.x1);
            copy(row, done.x2, outer.x2);
        };
        copyRow(y + i);
        if (i != 0) copyRow(y - i);
    }
}

void FillRing(TransitionScope& scope, const PictureBox& source, int r, int inner, int x, int y) {
    FillRing(scope.pictures.Picture2.ScaleHeight(), r, inner, x, y,
             [&](int row, int x1, int x2) { CopyToFrame(scope, source, x1, row, x2 - x1, 1); });
}

// What of each row of the frame was copied from one source, which the frame holds there since:
// copying those pixels again changes nothing. Rain Drops' drops reach past their neighbours, so
// most of a late drop falls where earlier ones copied; leaving those rows alone spares reading
// them, one row of a drop lying a page from the next.
class CopiedRows {
public:
    CopiedRows(TransitionScope& scope, const PictureBox& source)
        : scope_(scope), source_(source), width_(scope.pictures.Picture2.ScaleWidth()),
          rows_(static_cast<std::size_t>(std::max(scope.pictures.Picture2.ScaleHeight(), 0))) {}

    // Copies the pixels x1 to x2 - 1 of row that were not copied before.
    void Copy(int row, int x1, int x2) {
        x1 = std::max(x1, 0);
        x2 = std::min(x2, width_);
        if (x1 >= x2) return;
        // The spans of a row are in order and apart: those from the first that reaches x1 to the
        // last that starts by x2 join the new one, and the gaps between them are copied.
        std::vector<Span>& copied = rows_[static_cast<std::size_t>(row)];
        const auto first = std::lower_bound(copied.begin(), copied.end(), x1, [](const Span& s, int x) { return s.x2 < x; });
        auto last = first;
        int from = x1;
        for (; last != copied.end() && last->x1 <= x2; ++last) {
            if (from < last->x1) CopyToFrame(scope_, source_, from, row, last->x1 - from, 1);
            from = std::max(from, last->x2);
        }
        if (from < x2) CopyToFrame(scope_, source_, from, row, x2 - from, 1);
        if (first == last) {
            copied.insert(first, {x1, x2});
            return;
        }
        first->x1 = std::min(first->x1, x1);
        first->x2 = std::max((last - 1)->x2, x2);
        copied.erase(first + 1, last);
    }

private:
    TransitionScope& scope_;
    const PictureBox& source_;
    int width_;
    std::vector<std::vector<Span>> rows_;
};

// What a mode copies from, and the box whose size is the frame's.
struct CircleBoxes {
    const PictureBox& source;
    int width;
    int height;
};

// NewPicture also shows the frame.
CircleBoxes BoxesOf(TransitionScope& scope, CircleMode mode) {
    ShowPictures& pictures = scope.pictures;
    if (mode == CircleMode::Blank)
        return {pictures.Picture3, pictures.Picture2.ScaleWidth(), pictures.Picture2.ScaleHeight()};
    pictures.Picture2.Visible = true;
    return {pictures.Picture1, pictures.Picture1.ScaleWidth(), pictures.Picture1.ScaleHeight()};
}

// The radius of growth step j of steps: rint(full x j / steps).
int RadiusAt(int full, int j, int steps) { return NearestLong(static_cast<double>(full) * j / steps); }

std::int32_t PrimaryScreenWidthPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<std::int32_t>(screen->geometry().width() * screen->devicePixelRatio()) : 0;
}

}  // namespace

platform::Task CircleOut(TransitionScope& scope, std::int16_t p, CircleMode mode) {
    const CircleBoxes boxes = BoxesOf(scope, mode);
    const double squared = static_cast<double>(boxes.width) * boxes.width + static_cast<double>(boxes.height) * boxes.height;
    // Half the diagonal, so that the last circle covers the frame.
    const int full = NearestLong(std::sqrt(static_cast<double>(NearestLong(squared))) * 0.5);
    const int x = NearestLong(boxes.width / 2.0);
    const int y = NearestLong(boxes.height / 2.0);
    for (int i = 1; i <= 82; ++i) {
        if (Quitting(scope)) co_return;
        FillRing(scope, boxes.source, RadiusAt(full, i, 82), RadiusAt(full, i - 1, 82), x, y);
        co_await EndOfStep(scope, p);
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, boxes.source);  // a frame of a few pixels, whose rounded centre the circle misses
}

platform::Task RainDrops(TransitionScope& scope, std::int16_t p, CircleMode mode) {
    co_await RainDropsOnScreen(scope, p, mode, PrimaryScreenWidthPixels());
}

platform::Task RainDropsOnScreen(TransitionScope& scope, std::int16_t p, CircleMode mode,
                                 std::int32_t screenWidthPixels) {
    const CircleBoxes boxes = BoxesOf(scope, mode);
    saver::RandomState& random = scope.saver.random;
    const std::int32_t block = NearestLong(screenWidthPixels / 5.0);
    // The deck and the cell tables hold every point, also the more than 100 of a portrait screen.
    const std::int16_t drops = saver::BuildBlockGrid(random, block, boxes.width, boxes.height);
    saver::DrawFromDeck(random, "RESET", drops);
    // A drop of this radius reaches past its neighbours, half a block away.
    const int full = NearestLong(block / 2.0);
    CopiedRows copied(scope, boxes.source);
    const auto copy = [&copied](int row, int x1, int x2) { copied.Copy(row, x1, x2); };
    for (int drop = 0; drop < drops; ++drop) {
        const auto k = static_cast<std::size_t>(saver::DrawFromDeck(random, "GET", 0));
        for (int j = 1; j <= 20; ++j) {
            if (Quitting(scope)) co_return;
            FillRing(scope.pictures.Picture2.ScaleHeight(), RadiusAt(full, j, 20), RadiusAt(full, j - 1, 20), random.BlockCellX[k],
                     random.BlockCellY[k], copy);
            // A ring that falls where earlier drops lie, or beyond the frame, is not waited for.
            co_await EndOfStepIfChanged(scope, p);
        }
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, boxes.source);  // no drops at all when the screen is under 3 pixels wide
}

}  // namespace show
