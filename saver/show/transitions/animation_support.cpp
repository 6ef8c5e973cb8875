/*
 * Animated types draw straight onto a screen-sized image kept in TransitionState. DrawableForm
 * creates it black only on first use, and each draw adds its area to FormChanged, what ShowFrame
 * has to show, and to FormDrawn, what RepaintForm has to blacken again. Flying Images and the
 * zooms keep their frames side by side in one strip. FitFrames or SizeStrip must run first: they
 * fill the FrameLeft, FrameWidth and FrameHeight tables that DrawStripFrame and CopyFrameToForm
 * read for a frame index.
 */
#include "saver/show/transitions/animation_support.h"

#include "platform/forms/filled_image.h"
#include "platform/forms/twips.h"
#include "platform/runtime/rounding.h"
#include "saver/show/transitions/step_delay.h"
#include "saverlib/picture_fitting.h"
#include "saverlib/random_numbers.h"

#include <QPainter>
#include <algorithm>
#include <limits>
#include <utility>

namespace show {

void SetFormSize(TransitionState& state, QSize pixels) {
    // The same size keeps the surface and what is drawn on it; a new size drops the surface, so
    // the next DrawableForm makes a black one.
    if (state.FormSize == pixels) return;
    state.FormSize = pixels;
    // A form never drawn on shows black already.
    if (!std::exchange(state.FormSurface, QImage()).isNull()) state.FormChanged = QRect(QPoint(), pixels);
    // Nothing drawn survives the resize, so RepaintForm has nothing to blacken.
    state.FormDrawn = QRect();
}

QImage& DrawableForm(TransitionState& state) {
    // An empty FormSize leaves the surface null; CopyToForm checks for that and draws nothing.
    if (state.FormSurface.isNull() && !state.FormSize.isEmpty()) state.FormSurface = platform::FilledImage(state.FormSize, kBlack);
    return state.FormSurface;
}

QSize ScreenTwips(const TransitionScope& scope) {
    const QSize pixels = ScreenPixels(scope);
    return {platform::PixelsToTwips(pixels.width()), platform::PixelsToTwips(pixels.height())};
}

int PixelOfTwips(double twips) { return platform::NearestLong(twips / platform::kTwipsPerPixel); }

void RepaintForm(TransitionScope& scope) {
    TransitionState& state = scope.state;
    // Taking FormDrawn out empties it, so a second repaint fills nothing; ShowFrame still runs
    // when nothing was drawn.
    if (const QRect drawn = std::exchange(state.FormDrawn, QRect()); !drawn.isEmpty()) {
        // Only the drawn part: a full-screen fill would touch every page of the surface.
        QPainter painter(&state.FormSurface);
        painter.fillRect(drawn, kBlack);
        state.FormChanged += drawn;
    }
    ShowFrame(scope);
}

void CopyToForm(TransitionScope& scope, const QImage& source, QRect from, QPoint at) {
    if (from.isEmpty() || source.isNull()) return;
    QImage& surface = DrawableForm(scope.state);
    if (surface.isNull()) return;
    QPainter painter(&surface);
    // Source mode replaces the form's pixels, alpha included, rather than blending the copy over
    // what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, source, from);
    // Clipping keeps FormChanged and FormDrawn inside the screen; FormDrawn grows to the bounding
    // rectangle of every copy since the last repaint.
    const QRect drawn = QRect(at, from.size()) & surface.rect();
    scope.state.FormChanged += drawn;
    scope.state.FormDrawn |= drawn;
}

void CopyToForm(TransitionScope& scope, const platform::PictureBox& source, QRect from, QPoint at) {
    if (!from.isEmpty()) CopyToForm(scope, source.Image(), from, at);
}

void CopyFrameToForm(TransitionScope& scope, const platform::PictureBox& strip, int index, QPoint at) {
    const auto i = static_cast<std::size_t>(index);
    const TransitionState& state = scope.state;
    CopyToForm(scope, strip, QRect(state.FrameLeft[i], 0, state.FrameWidth[i], state.FrameHeight[i]), at);
}

void EraseOnForm(TransitionScope& scope, QRect box) {
    // A form nothing was drawn on is black already.
    QImage& surface = scope.state.FormSurface;
    // Erasing adds nothing to FormDrawn: the box is black already, so a repaint need not fill it.
    if (surface.isNull() || box.isEmpty()) return;
    QPainter painter(&surface);
    painter.fillRect(box, kBlack);
    scope.state.FormChanged += box & surface.rect();
}

void StartAnimation(TransitionScope& scope, platform::FormTimer& timer, platform::Task (*tick)(TransitionScope&)) {
    // The handler holds scope by reference, so scope has to outlive the timer's use of this
    // handler.
    timer.SetHandler([&scope, tick] { return tick(scope); });
    timer.SetEnabled(true);
}

std::int16_t RandomWithin(saver::RandomState& random, std::int16_t lo, std::int32_t hi) {
    // With lo 10 and hi 5, hi is raised to 10 and 10 is drawn; with hi 40000 it is lowered to
    // 32767.
    const std::int32_t held = std::clamp<std::int32_t>(hi, lo, std::numeric_limits<std::int16_t>::max());
    return saver::RandomBetween(random, lo, static_cast<std::int16_t>(held));
}

QSize FitFrames(TransitionScope& scope, std::span<const StripFrame> frames, std::int32_t pictureWidth,
                std::int32_t pictureHeight) {
    TransitionState& state = scope.state;
    std::int32_t left = 0;
    std::int32_t height = 0;
    for (const StripFrame& frame : frames) {
        std::int32_t boxWidth = frame.boxWidth;
        std::int32_t boxHeight = frame.boxHeight;
        std::int32_t width = pictureWidth;
        std::int32_t tall = pictureHeight;
        // The fit is in twips; only its result is turned into pixels for the frame tables.
        const saver::FittedSize fitted = saver::FitToBox(boxWidth, boxHeight, width, tall);
        const auto i = static_cast<std::size_t>(frame.index);
        state.FrameWidth[i] = platform::TwipsToPixels(fitted.width);
        state.FrameHeight[i] = platform::TwipsToPixels(fitted.height);
        // Frames of 100x80 and 60x48 pixels get FrameLeft 0 and 100, and the strip returned is
        // 160x80.
        state.FrameLeft[i] = left;
        // The frame's level count starts from zero each time it is fitted again.
        state.LevelCount[i] = 0;
        left += state.FrameWidth[i];
        height = std::max(height, state.FrameHeight[i]);
    }
    return {left, height};
}

void SizeStrip(TransitionScope& scope, platform::PictureBox& strip, std::span<const StripFrame> frames,
               std::int32_t pictureWidth, std::int32_t pictureHeight) {
    const QSize pixels = FitFrames(scope, frames, pictureWidth, pictureHeight);
    // Sized once for all the frames: growing it frame by frame would copy the strip each time.
    // A strip of the same size is drawn over as it is (each frame covers its own place); one of
    // another size is dropped first rather than copied into the new one.
    const std::int32_t widthTwips = platform::PixelsToTwips(pixels.width());
    const std::int32_t heightTwips = platform::PixelsToTwips(pixels.height());
    if (strip.Width() != widthTwips || strip.Height() != heightTwips) strip.SetSize(0, 0);
    strip.SetSize(widthTwips, heightTwips);
}

void DrawStripFrame(TransitionScope& scope, platform::PictureBox& strip, const QImage& picture, int index) {
    const auto i = static_cast<std::size_t>(index);
    const TransitionState& state = scope.state;
    strip.PaintPicture(picture, state.FrameLeft[i], 0, state.FrameWidth[i], state.FrameHeight[i]);
}

}  // namespace show
