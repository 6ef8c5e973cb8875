#include "saver/show/transitions/circle_transitions.h"

#include "platform/runtime/rounding.h"
#include "saver/show/transitions/frame_steps.h"
#include "saverlib/random_numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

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
// ring. An inner radius below 0 fills the whole circle.
void FillRing(TransitionScope& scope, const PictureBox& source, int r, int inner, int x, int y) {
    const int height = scope.pictures.Picture2.ScaleHeight();
    for (int i = 0; i <= r; ++i) {
        const Span outer = RowSpan(r, i, x);
        const auto copyRow = [&](int row) {
            if (row < 0 || row >= height) return;  // most rows of the big circles lie beyond the frame
            if (i > inner) return CopyToFrame(scope, source, outer.x1, row, outer.x2 - outer.x1, 1);
            const Span done = RowSpan(inner, i, x);  // within outer
            CopyToFrame(scope, source, outer.x1, row, done.x1 - outer.x1, 1);
            CopyToFrame(scope, source, done.x2, row, outer.x2 - done.x2, 1);
        };
        copyRow(y + i);
        if (i != 0) copyRow(y - i);
    }
}

void FillCircle(TransitionScope& scope, const PictureBox& source, int r, int x, int y) {
    FillRing(scope, source, r, -1, x, y);
}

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

void FillCircleFromNew(TransitionScope& scope, std::int16_t r, std::int32_t x, std::int32_t y) {
    FillCircle(scope, scope.pictures.Picture1, r, x, y);
}

void FillCircleFromBlank(TransitionScope& scope, std::int16_t r, std::int32_t x, std::int32_t y) {
    FillCircle(scope, scope.pictures.Picture3, r, x, y);
}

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
    for (int drop = 0; drop < drops; ++drop) {
        const auto k = static_cast<std::size_t>(saver::DrawFromDeck(random, "GET", 0));
        for (int j = 1; j <= 20; ++j) {
            if (Quitting(scope)) co_return;
            FillRing(scope, boxes.source, RadiusAt(full, j, 20), RadiusAt(full, j - 1, 20), random.BlockCellX[k],
                     random.BlockCellY[k]);
            co_await EndOfStep(scope, p);
        }
    }
    if (Quitting(scope)) co_return;
    CopyAllToFrame(scope, boxes.source);  // no drops at all when the screen is under 3 pixels wide
}

}  // namespace show
