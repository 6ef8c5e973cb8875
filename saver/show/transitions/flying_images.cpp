#include "saver/show/transitions/flying_images.h"

#include "platform/runtime/rounding.h"
#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/step_delay.h"
#include "saverlib/random_numbers.h"

#include <array>

namespace show {

namespace {

using platform::NearestLong;

constexpr int kFrameCount = 21;
constexpr int kNearestLevel = kFrameCount - 1;
constexpr int kGoneLevel = kFrameCount;  // never drawn: items leave from it
// The erase reaches this far above an item (twips) and below it (pixels).
constexpr int kEraseMargin = 16;

// The screen centre in twips.
struct Centre {
    double x, y;
};

Centre CentreOf(const TransitionScope& scope) {
    const QSize twips = ScreenTwips(scope);
    return {twips.width() / 2.0, twips.height() / 2.0};
}

// Moves the items of level `from` one level nearer, erasing them where they were; goOn turns
// false when the tick has to end.
platform::Task MoveLevel(TransitionScope& scope, int from, bool& goOn) {
    TransitionState& state = scope.state;
    FlyingFields& fly = state.Flying;
    const Centre centre = CentreOf(scope);
    const auto s = static_cast<std::size_t>(from);
    const int to = from + 1;
    for (std::size_t j = 0; j < static_cast<std::size_t>(state.LevelCount[s]); ++j) {
        co_await PumpEvents(scope);
        if (AnimationStopping(scope)) {
            goOn = false;
            co_return;
        }
        if (state.KeepTrails != -1) {
            const int top = PixelOfTwips(NearestLong(centre.y - fly.FlyY[s][j]) - kEraseMargin);
            EraseOnForm(scope, QRect(PixelOfTwips(NearestLong(centre.x + fly.FlyX[s][j])), top, state.FrameWidth[s],
                                     state.FrameHeight[s] + kEraseMargin));
        }
        if (to == kGoneLevel) continue;
        // The item keeps its direction from the centre; its distance grows by the level's factor.
        // FlyX is never 0: items start at least 1 twip off the centre and the factor is above 1.
        const double factor = to / double(fly.FlyingLevelDivisor) + fly.FlyingGrowthPercent / 100.0 + 1;
        const auto t = static_cast<std::size_t>(to);
        fly.FlyX[t][j] = NearestLong(factor * fly.FlyX[s][j]);
        fly.FlyY[t][j] = NearestLong(double(fly.FlyY[s][j]) / fly.FlyX[s][j] * fly.FlyX[t][j]);
    }
    state.LevelCount[static_cast<std::size_t>(to)] = state.LevelCount[s];
}

// With chance one half a new item enters the farthest level, near the centre.
void MaybeNewItem(TransitionScope& scope) {
    TransitionState& state = scope.state;
    saver::RandomState& random = scope.saver.random;
    if (saver::RandomBetween(random, 0, 1) != 1) {
        state.LevelCount[0] = 0;
        return;
    }
    const Centre centre = CentreOf(scope);
    std::int32_t& x = state.Flying.FlyX[0][0];
    std::int32_t& y = state.Flying.FlyY[0][0];
    x = RandomWithin(random, 1, NearestLong(centre.x * 0.35));
    y = RandomWithin(random, 1, NearestLong(centre.y * 0.35));
    if (saver::RandomBetween(random, 0, 1) == 1) x = -x;
    if (saver::RandomBetween(random, 0, 1) == 1) y = -y;
    state.LevelCount[0] = 1;
}

}  // namespace

platform::Task PrepareFlyingFrames(TransitionScope& scope) {
    ShowPictures& pictures = scope.pictures;
    TransitionState& state = scope.state;
    pictures.PictTemp.SetPicture(pictures.Picture1.Picture());
    pictures.Picture1.SetPicture({});
    pictures.Picture1.SetSize(0, 0);
    pictures.Picture1.Visible = false;

    // Frame i gets 1 / (44 - 2i) of the screen: a quarter for frame 20, a forty-fourth for frame 0.
    const QSize twips = ScreenTwips(scope);
    std::array<StripFrame, kFrameCount> frames{};
    for (int i = kNearestLevel; i >= 0; --i) {
        const double divisor = 44 - 2 * i;
        frames[static_cast<std::size_t>(kNearestLevel - i)] = {i, NearestLong(twips.width() / divisor),
                                                               NearestLong(twips.height() / divisor)};
    }
    SizeStrip(scope, pictures.Picture1, frames, pictures.PictTemp.Width(), pictures.PictTemp.Height());

    // The largest frame, built first, comes into view centred, in 21 bands from the left.
    const QSize screen = ScreenPixels(scope);
    const double largestWidth = state.FrameWidth[kNearestLevel];
    const int largestHeight = state.FrameHeight[kNearestLevel];
    const QPoint largestAt(NearestLong(screen.width() / 2.0 - largestWidth / 2),
                           NearestLong(screen.height() / 2.0 - largestHeight / 2.0));
    for (const StripFrame& frame : frames) {
        co_await PumpEvents(scope);
        if (Quitting(scope)) co_return;
        DrawStripFrame(scope, pictures.Picture1, pictures.PictTemp.Picture(), frame.index);
        const int offset = NearestLong(largestWidth / kFrameCount * (kNearestLevel - frame.index));
        const int band = NearestLong(largestWidth / kFrameCount + (frame.index != 0 ? 1 : 0));
        CopyToForm(scope, pictures.Picture1, QRect(offset, 0, band, largestHeight), largestAt + QPoint(offset, 0));
    }
    EraseOnForm(scope, QRect(largestAt, QSize(NearestLong(largestWidth), largestHeight)));
    ShowFrame(scope);
}

void StartFlyingImages(TransitionScope& scope) {
    scope.pictures.Picture2.Visible = false;
    scope.state.AnimationStop = 0;
    StartAnimation(scope, scope.timers.Timer5, FlyingImagesTick);
}

void StopFlyingImages(TransitionScope& scope) {
    scope.state.AnimationStop = -1;
    scope.timers.Timer5.SetEnabled(false);
    RepaintForm(scope);
}

platform::Task FlyingImagesTick(TransitionScope& scope) {
    TransitionState& state = scope.state;
    platform::FormTimer& timer = scope.timers.Timer5;
    if (state.AnimationStop == -1) {
        timer.SetEnabled(false);
        co_return;
    }
    // Outermost first, so that no item moves twice.
    for (int from = kGoneLevel - 1; from >= 0; --from) {
        bool goOn = true;
        co_await MoveLevel(scope, from, goOn);
        if (!goOn) {
            timer.SetEnabled(false);
            co_return;
        }
    }
    MaybeNewItem(scope);

    // Farthest first, so that nearer copies cover farther ones; the form clips what lies off it.
    const Centre centre = CentreOf(scope);
    for (std::size_t level = 0; level <= kNearestLevel; ++level) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(state.LevelCount[level]); ++j) {
            co_await PumpEvents(scope);
            if (AnimationStopping(scope)) {
                timer.SetEnabled(false);
                co_return;
            }
            CopyFrameToForm(scope, scope.pictures.Picture1, static_cast<int>(level),
                            QPoint(PixelOfTwips(centre.x + state.Flying.FlyX[level][j]),
                                   PixelOfTwips(centre.y - state.Flying.FlyY[level][j])));
        }
    }
    ShowFrame(scope);
}

}  // namespace show
