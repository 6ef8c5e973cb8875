#include "saver/show/transitions/zoom_transitions.h"

#include "platform/forms/twips.h"
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/animation_support.h"
#include "saver/show/transitions/effect_types.h"
#include "saver/show/transitions/step_delay.h"

#include <array>
#include <chrono>
#include <span>

namespace show {

namespace {

using platform::NearestLong;

constexpr int kZoomFrames = kZoomFrameCount;
constexpr int kCornerFrames = 10;
constexpr std::size_t kLargestCorner = kCornerFrames - 1;
// How often a zoom-out looks whether the timer it waits for has ended: within a frame of the
// fastest zoom (20 ms a frame), and without keeping the processor busy.
constexpr std::chrono::milliseconds kWaitPoll{10};

using Tick = platform::Task (*)(TransitionScope&);

QSize FrameSize(const TransitionScope& scope, std::size_t k) {
    return {scope.state.FrameWidth[k], scope.state.FrameHeight[k]};
}

// Draws the frames up to frame k, those not drawn yet: each costs its scaling at the tick that
// first shows it, not all of them before the zoom starts.
const QImage& DrawFramesUpTo(TransitionScope& scope, std::size_t k) {
    ZoomFields& zoom = scope.state.Zoom;
    for (; static_cast<std::size_t>(zoom.FramesDrawn) <= k; ++zoom.FramesDrawn) {
        const auto i = static_cast<std::size_t>(zoom.FramesDrawn);
        zoom.Frames[i] = platform::SmoothScaled(zoom.FrameSource, FrameSize(scope, i));
    }
    return zoom.Frames[k];
}

// Frame k, drawn if it is not yet, copied to `at` on the form.
void CopyZoomFrame(TransitionScope& scope, std::size_t k, QPoint at) {
    const QImage& frame = DrawFramesUpTo(scope, k);
    CopyToForm(scope, frame, frame.rect(), at);
}

// The frames' memory given back; the next picture draws its own.
void LetFramesGo(ZoomFields& zoom) {
    zoom.Frames = {};
    zoom.FrameSource = QImage();
    zoom.FramesDrawn = 0;
}

// Where a frame of `size` lies centred on `middle`, along one axis.
int Centred(double middle, int size) { return NearestLong(middle - size / 2.0); }

// The corner of the largest corner-zoom frame centred on the screen.
QPoint CornerCentre(const TransitionScope& scope) {
    const QSize screen = ScreenPixels(scope);
    const QSize largest = FrameSize(scope, kLargestCorner);
    return {Centred(screen.width() / 2.0, largest.width()), Centred(screen.height() / 2.0, largest.height())};
}

// Frame k four times, the fraction f of the way from the screen's corners to the centre; places
// takes where they went.
void DrawCorners(TransitionScope& scope, int k, double f, std::array<QPoint, 4>& places) {
    const QSize screen = ScreenPixels(scope);
    const QSize frame = FrameSize(scope, static_cast<std::size_t>(k));
    const QPoint centre = CornerCentre(scope);
    const int left = NearestLong(f * centre.x());
    const int top = NearestLong(f * centre.y());
    const int right = screen.width() - left - frame.width();
    const int bottom = screen.height() - top - frame.height();
    places = {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)};
    for (const QPoint& place : places) CopyZoomFrame(scope, static_cast<std::size_t>(k), place);
}

void EraseCorners(TransitionScope& scope, const std::array<QPoint, 4>& places, int sizeOfFrame) {
    const QSize size = FrameSize(scope, static_cast<std::size_t>(sizeOfFrame));
    for (const QPoint& place : places) EraseOnForm(scope, QRect(place, size));
}

void StartZoom(TransitionScope& scope, platform::FormTimer& timer, Tick tick) {
    scope.pictures.Picture2.Visible = false;
    scope.state.AnimationStop = 0;
    RepaintForm(scope);
    scope.state.ZoomFirstTick = -1;
    StartAnimation(scope, timer, tick);
}

// The first tick of a zoom-in clears what the frame building showed.
void ClearOnFirstTick(TransitionScope& scope) {
    if (scope.state.ZoomFirstTick != -1) return;
    scope.state.ZoomFirstTick = 0;
    RepaintForm(scope);
}

platform::Task WaitWhileOn(TransitionScope& scope, const platform::FormTimer& timer) {
    while (timer.Enabled() && !Quitting(scope)) co_await scope.scheduler.Wait(kWaitPoll);
}

platform::Task PlayZoomOut(TransitionScope& scope, const platform::FormTimer& in, platform::FormTimer& out, Tick tick) {
    co_await WaitWhileOn(scope, in);  // a display time shorter than the zoom-in
    if (Quitting(scope)) co_return;
    StartAnimation(scope, out, tick);
    co_await WaitWhileOn(scope, out);
    if (Quitting(scope)) co_return;
    RepaintForm(scope);
    // The next picture's frames are built anew: these would only hold their memory meanwhile.
    if (!ZoomFramesServeAgain(scope)) LetFramesGo(scope.state.Zoom);
}

// What follows a tick's drawing: one pump, after which an ending show stops the timer.
platform::Task EndOfTick(TransitionScope& scope, platform::FormTimer& timer) {
    co_await PumpEvents(scope);
    if (AnimationStopping(scope)) timer.SetEnabled(false);
}

}  // namespace

bool ZoomFramesServeAgain(const TransitionScope& scope) {
    return scope.saver.settings.EnabledEffectCount == 1 && scope.saver.images.ImageCount == 1;
}

platform::Task PrepareZoomFrames(TransitionScope& scope, std::int16_t type) {
    const bool corners = type != effect::kZoom;
    const int n = corners ? kCornerFrames : kZoomFrames;
    const double factor = corners ? double{0.6f} : 1.0;  // single precision, as the frames were designed
    platform::PictureBox& picture = scope.pictures.Picture1;
    picture.Visible = false;

    // The last frame gets the whole screen (Zoom) or 0.6 of it (the corner zooms).
    const QSize twips = ScreenTwips(scope);
    std::array<StripFrame, kZoomFrames> all{};
    const std::span<StripFrame> frames = std::span(all).first(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        frames[static_cast<std::size_t>(i)] = {i, NearestLong(twips.width() * factor * (i + 1) / n),
                                               NearestLong(twips.height() * factor * (i + 1) / n)};
    FitFrames(scope, frames, picture.Width(), picture.Height());
    LetFramesGo(scope.state.Zoom);
    // The picture reduced once to the largest frame: each smaller frame's scaling then reads a
    // screen's worth of pixels at most, not all of a picture of several screens.
    scope.state.Zoom.FrameSource = platform::SmoothScaled(picture.Picture(), FrameSize(scope, static_cast<std::size_t>(n - 1)));

    // Frame 3 comes into view in the centre band by band while the later frames are made.
    const QSize screen = ScreenPixels(scope);
    const QSize third = FrameSize(scope, 3);
    const double band = third.width() / double(n - 3);
    const QPoint thirdAt(Centred(screen.width() / 2.0, third.width()), Centred(screen.height() / 2.0, third.height()));
    for (const StripFrame& frame : frames) {
        co_await PumpEvents(scope);
        if (Quitting(scope)) co_return;
        if (frame.index <= 2) continue;
        const int offset = NearestLong(band * (frame.index - 3));
        CopyToForm(scope, DrawFramesUpTo(scope, 3), QRect(offset, 0, NearestLong(band + 1), third.height()),
                   thirdAt + QPoint(offset, 0));
    }
    ShowFrame(scope);
}

void StartZoomIn(TransitionScope& scope) { StartZoom(scope, scope.timers.Timer9, ZoomInTick); }

void StartCornerZoomIn(TransitionScope& scope) { StartZoom(scope, scope.timers.Timer7, CornerZoomInTick); }

platform::Task ZoomOut(TransitionScope& scope) {
    return PlayZoomOut(scope, scope.timers.Timer9, scope.timers.Timer10, ZoomOutTick);
}

platform::Task CornerZoomOut(TransitionScope& scope) {
    return PlayZoomOut(scope, scope.timers.Timer7, scope.timers.Timer8, CornerZoomOutTick);
}

platform::Task ZoomInTick(TransitionScope& scope) {
    ZoomFields& zoom = scope.state.Zoom;
    platform::FormTimer& timer = scope.timers.Timer9;
    ClearOnFirstTick(scope);
    // Each larger frame covers the last; the 17th tick ends with the picture at its full size.
    if (++zoom.ZoomInStep > kZoomFrames) {
        zoom.ZoomInStep = 0;
        timer.SetEnabled(false);
        co_return;
    }
    const auto k = static_cast<std::size_t>(zoom.ZoomInStep - 1);
    const QSize screen = ScreenPixels(scope);
    const QSize frame = FrameSize(scope, k);
    CopyZoomFrame(scope, k,
                  QPoint(Centred(NearestLong(screen.width() / 2.0), frame.width()),
                         Centred(NearestLong(screen.height() / 2.0), frame.height())));
    co_await EndOfTick(scope, timer);
}

platform::Task ZoomOutTick(TransitionScope& scope) {
    ZoomFields& zoom = scope.state.Zoom;
    platform::FormTimer& timer = scope.timers.Timer10;
    // Frames 14 down to 0 go into the middle of the full picture, a nest of ever smaller copies.
    if (++zoom.ZoomOutStep >= kZoomFrames) {
        zoom.ZoomOutStep = 0;
        timer.SetEnabled(false);
        co_return;
    }
    co_await PumpEvents(scope);
    if (AnimationStopping(scope)) {
        timer.SetEnabled(false);
        co_return;
    }
    const auto k = static_cast<std::size_t>(kZoomFrames - 1 - zoom.ZoomOutStep);
    const QSize screen = ScreenPixels(scope);
    const QSize frame = FrameSize(scope, k);
    CopyZoomFrame(scope, k, QPoint(Centred(screen.width() / 2.0, frame.width()), Centred(screen.height() / 2.0, frame.height())));
    ShowFrame(scope);
}

platform::Task CornerZoomInTick(TransitionScope& scope) {
    ZoomFields& zoom = scope.state.Zoom;
    platform::FormTimer& timer = scope.timers.Timer7;
    ClearOnFirstTick(scope);
    if (scope.state.KeepTrails != -1 && zoom.CornerStep != 0 && zoom.CornerStep != kCornerFrames)
        EraseCorners(scope, zoom.CornerPosIn, zoom.CornerStep - 1);
    // The tick after the tenth step ends it, with the four copies met in the centre.
    if (++zoom.CornerStep > kCornerFrames) {
        zoom.CornerStep = 0;
        timer.SetEnabled(false);
        co_return;
    }
    DrawCorners(scope, zoom.CornerStep - 1, 1.0 / (kCornerFrames + 1 - zoom.CornerStep), zoom.CornerPosIn);
    co_await EndOfTick(scope, timer);
}

platform::Task CornerZoomOutTick(TransitionScope& scope) {
    ZoomFields& zoom = scope.state.Zoom;
    platform::FormTimer& timer = scope.timers.Timer8;
    if (zoom.CornerOutStep == 0) {
        // The centred picture goes first.
        const QSize twips = ScreenTwips(scope);
        const QSize largest = FrameSize(scope, kLargestCorner);
        const double perPixel = platform::kTwipsPerPixel;
        const int left = PixelOfTwips(NearestLong(twips.width() / 2.0 - perPixel * largest.width() / 2) - 1);
        const int top = PixelOfTwips(NearestLong(twips.height() / 2.0 - perPixel * largest.height() / 2) - 1);
        EraseOnForm(scope, QRect(left, top, largest.width() + 1, largest.height() + 1));
        zoom.CornerOutStep = 1;
        ShowFrame(scope);
        co_return;
    }
    // Each step erases the copies of the last one with boxes one size larger. The places and the
    // size kept from an earlier zoom-out are not erased: the form was cleared since, and that
    // size is an entry of the frame tables that the corner zooms do not build.
    if (zoom.CornerOutStep > 1) EraseCorners(scope, zoom.CornerPosOut, zoom.CornerOutSize);
    zoom.CornerOutSize = static_cast<std::int16_t>(kCornerFrames - zoom.CornerOutStep);
    // Frames 8 down to 0 move out from near the centre towards the corners; the eleventh tick
    // only erases.
    if (++zoom.CornerOutStep > kCornerFrames) {
        zoom.CornerOutStep = 0;
        zoom.CornerOutSize = kCornerFrames;
        timer.SetEnabled(false);
        ShowFrame(scope);
        co_return;
    }
    DrawCorners(scope, zoom.CornerOutSize - 1, 1.0 / (kCornerFrames + 1 - zoom.CornerOutSize), zoom.CornerPosOut);
    co_await EndOfTick(scope, timer);
}

}  // namespace show
