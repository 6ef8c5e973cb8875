#include "saver/show/transitions/float_transitions.h"

#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/step_delay.h"
#include "saverlib/random_numbers.h"

#include <array>
#include <chrono>

namespace show {

namespace {

using namespace std::chrono_literals;

constexpr int kPlacingTries = 20;

// Every floating copy has Picture1's size, in twips.
QSize PictureTwips(const TransitionScope& scope) {
    return {scope.pictures.Picture1.Width(), scope.pictures.Picture1.Height()};
}

void PlaceSlot(TransitionScope& scope, std::size_t i) {
    FloatFields& f = scope.state.Float;
    const QSize screen = ScreenTwips(scope);
    const QSize picture = PictureTwips(scope);
    // A picture larger than the form stands at its left or top edge.
    f.FloatY[i] = RandomWithin(scope.saver.random, 0, screen.height() - picture.height());
    f.FloatX[i] = RandomWithin(scope.saver.random, 0, screen.width() - picture.width());
}

void SetSpeeds(TransitionScope& scope, std::size_t i) {
    const std::int16_t df = scope.saver.settings.DelayFactor;
    scope.state.Float.FloatSpeedX[i] = static_cast<std::int16_t>(80 - 6 * df);
    scope.state.Float.FloatSpeedY[i] = static_cast<std::int16_t>(55 - 4 * df);
}

void SetDirection(TransitionScope& scope, std::size_t i) {
    FloatFields& f = scope.state.Float;
    const auto withSign = [&](std::int16_t speed) -> std::int32_t {
        return saver::RandomBetween(scope.saver.random, 1, 100) >= 50 ? speed : -speed;
    };
    f.FloatDX[i] = withSign(f.FloatSpeedX[i]);
    f.FloatDY[i] = withSign(f.FloatSpeedY[i]);
}

// Whether slot i overlaps any other of the slots 0 to last.
bool OverlapsAnother(const TransitionScope& scope, std::size_t i, std::size_t last) {
    const FloatFields& f = scope.state.Float;
    const QSize picture = PictureTwips(scope);
    for (std::size_t m = 0; m <= last; ++m) {
        if (m != i && TestFloatOverlap(f.FloatX[i], f.FloatY[i], f.FloatX[m], f.FloatY[m], picture.width(),
                                       picture.height()) != 0)
            return true;
    }
    return false;
}

// The move of the next tick along one axis: it turns back from an edge that it would cross.
// Where the form leaves no room for a move either way (a picture about as large as the form)
// it heads for the middle, which keeps it in place instead of drifting off for good.
std::int32_t Bounced(std::int32_t position, std::int32_t move, std::int16_t speed, std::int32_t extent,
                     std::int32_t size) {
    const bool pastStart = position - speed < 0;
    const bool pastEnd = extent < position + size + speed;
    if (pastStart && pastEnd) return 2 * position + size > extent ? -speed : speed;
    if (pastStart) return speed;
    if (pastEnd) return -speed;
    return move;
}

void Bounce(TransitionScope& scope, std::size_t k) {
    FloatFields& f = scope.state.Float;
    const QSize screen = ScreenTwips(scope);
    const QSize picture = PictureTwips(scope);
    f.FloatDX[k] = Bounced(f.FloatX[k], f.FloatDX[k], f.FloatSpeedX[k], screen.width(), picture.width());
    f.FloatDY[k] = Bounced(f.FloatY[k], f.FloatDY[k], f.FloatSpeedY[k], screen.height(), picture.height());
}

struct TwipsBox {
    std::int32_t left, top, width, height;
};

// The part of the old place (oldX, oldY) that a copy now at (x, y) has left.
std::array<TwipsBox, 2> LeftBehind(const TransitionScope& scope, std::size_t k, std::int32_t oldX, std::int32_t oldY) {
    const FloatFields& f = scope.state.Float;
    const QSize picture = PictureTwips(scope);
    const std::int32_t x = f.FloatX[k], y = f.FloatY[k], w = picture.width(), h = picture.height();
    const std::int32_t vx = f.FloatSpeedX[k], vy = f.FloatSpeedY[k];
    if (x > oldX && y > oldY) return {{{oldX, oldY, vx, h}, {oldX, oldY, w, y - oldY}}};
    if (x > oldX && y < oldY) return {{{oldX, oldY, vx, h}, {x, y + h, w - vx, vy}}};
    if (x < oldX && y < oldY) return {{{x + w, oldY, vx, h}, {oldX, y + h, w - vx, vy}}};
    return {{{oldX, oldY, w, vy}, {x + w, y, vx, h - vy}}};
}

void EraseTwipsBox(TransitionScope& scope, const TwipsBox& box) {
    const int left = PixelOfTwips(box.left), top = PixelOfTwips(box.top);
    EraseOnForm(scope, QRect(left, top, PixelOfTwips(box.left + box.width) - left,
                             PixelOfTwips(box.top + box.height) - top));
}

// Two copies whose next places overlap both turn round, at most one pair per copy. An edge wins
// over the turn: copies that overlap at an edge would otherwise push each other over it tick
// after tick, and leave the form together.
void TurnApart(TransitionScope& scope, std::size_t count) {
    FloatFields& f = scope.state.Float;
    const QSize picture = PictureTwips(scope);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t nextX = f.FloatX[k] + f.FloatDX[k];
        const std::int32_t nextY = f.FloatY[k] + f.FloatDY[k];
        for (std::size_t m = k + 1; m < count; ++m) {
            if (TestFloatOverlap(nextX, nextY, f.FloatX[m] + f.FloatDX[m], f.FloatY[m] + f.FloatDY[m], picture.width(),
                                 picture.height()) == 0)
                continue;
            for (const std::size_t slot : {k, m}) {
                f.FloatDX[slot] = -f.FloatDX[slot];
                f.FloatDY[slot] = -f.FloatDY[slot];
                Bounce(scope, slot);
            }
            break;
        }
    }
}

}  // namespace

std::int16_t TestFloatOverlap(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t width,
                              std::int32_t height) {
    const auto within = [](std::int32_t a, std::int32_t low, std::int32_t high) { return low <= a && a <= high; };
    if (within(x1, x2, x2 + width) && within(y1, y2, y2 + height)) return 3;
    if (within(x2, x1, x1 + width) && within(y2, y1, y1 + height)) return 1;
    if (within(x1, x2, x2 + width) && within(y1 + height, y2, y2 + height)) return 2;
    if (within(x2, x1, x1 + width) && within(y1, y2, y2 + height)) return 4;
    return 0;
}

// A copy placed near an edge and heading for it turns before its first move, as it does before
// every later one.
void StartFloat(TransitionScope& scope) {
    TransitionState& state = scope.state;
    scope.timers.Timer4.SetInterval(20ms);
    if (state.FloatCount == 1) {
        PlaceSlot(scope, 0);
        SetSpeeds(scope, 0);
        SetDirection(scope, 0);
        Bounce(scope, 0);
    } else {
        state.FloatCount = saver::RandomBetween(scope.saver.random, 2, 3);
        // One slot more than is shown; slots not placed yet keep their places from the last show.
        const auto last = static_cast<std::size_t>(state.FloatCount);
        for (std::size_t i = 0; i <= last; ++i) {
            SetSpeeds(scope, i);
            PlaceSlot(scope, i);
            for (int tries = 0; tries < kPlacingTries && OverlapsAnother(scope, i, last); ++tries) PlaceSlot(scope, i);
            SetDirection(scope, i);
            Bounce(scope, i);
        }
    }
    scope.pictures.Picture2.Visible = false;
    StartAnimation(scope, scope.timers.Timer4, FloatTick);
}

void StopFloat(TransitionScope& scope) {
    scope.pictures.Picture2.Visible = false;
    scope.timers.Timer4.SetEnabled(false);
    RepaintForm(scope);
}

platform::Task FloatTick(TransitionScope& scope) {
    if (Quitting(scope)) {
        scope.timers.Timer4.SetEnabled(false);
        co_return;
    }
    FloatFields& f = scope.state.Float;
    const platform::PictureBox& picture = scope.pictures.Picture1;
    const auto count = static_cast<std::size_t>(scope.state.FloatCount);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int32_t oldX = f.FloatX[k], oldY = f.FloatY[k];
        if (oldX != 0 || oldY != 0) {  // a copy at (0, 0) never moves
            f.FloatX[k] += f.FloatDX[k];
            f.FloatY[k] += f.FloatDY[k];
        }
        Bounce(scope, k);
        CopyToForm(scope, picture, QRect(0, 0, picture.ScaleWidth(), picture.ScaleHeight()),
                   QPoint(PixelOfTwips(f.FloatX[k]), PixelOfTwips(f.FloatY[k])));
        if (scope.state.KeepTrails == -1) continue;
        for (const TwipsBox& box : LeftBehind(scope, k, oldX, oldY)) EraseTwipsBox(scope, box);
    }
    if (count >= 2) TurnApart(scope, count);
    ShowFrame(scope);
}

}  // namespace show
