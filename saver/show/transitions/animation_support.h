#pragma once
// What the animated types share: drawing straight on the form, which covers the screen, their
// timers, and the strips of frames that Flying Images and the zooms build.
#include "platform/forms/picture_box.h"
#include "platform/runtime/form_timer.h"
#include "platform/runtime/task.h"
#include "saver/show/transitions/transition_scope.h"
#include "saverlib/random_state.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>

namespace show {

// Gives the form the screen's size in pixels, black; a form of that size already keeps what is
// drawn on it. The surface itself comes with DrawableForm: a full-screen image costs its page
// faults, and only the animated types draw on the form.
void SetFormSize(TransitionState& state, QSize pixels);
// The form's surface, made black at the form's size when nothing was drawn on it yet.
QImage& DrawableForm(TransitionState& state);

// The screen in pixels, and in the form's twips.
inline QSize ScreenPixels(const TransitionScope& scope) { return scope.state.FormSize; }
QSize ScreenTwips(const TransitionScope& scope);

// The pixel nearest to a position in twips, on either side of the form's origin.
int PixelOfTwips(double twips);

// The form repainted: everything drawn on it is gone, the screen is black.
void RepaintForm(TransitionScope& scope);

// The rectangle `from` of source (or of its drawing) copied 1:1 to `at` on the form, clipped to
// the screen.
void CopyToForm(TransitionScope& scope, const QImage& source, QRect from, QPoint at);
void CopyToForm(TransitionScope& scope, const platform::PictureBox& source, QRect from, QPoint at);
// Frame `index` of a strip built by SizeStrip and DrawStripFrame, copied to `at`.
void CopyFrameToForm(TransitionScope& scope, const platform::PictureBox& strip, int index, QPoint at);
// A black filled box on the form, in pixels.
void EraseOnForm(TransitionScope& scope, QRect box);

// Switches timer on with tick as its Timer event.
void StartAnimation(TransitionScope& scope, platform::FormTimer& timer, platform::Task (*tick)(TransitionScope&));

// True once a tick has to switch its timer off: the show ends, or the animation was stopped.
inline bool AnimationStopping(const TransitionScope& scope) {
    return scope.saver.QuitFlag == -1 || scope.state.AnimationStop == -1;
}

// RandomBetween(lo, hi) with hi held between lo and the top of the 16-bit range: a screen too
// small for the range draws lo, a screen too large for 16 bits draws within them.
std::int16_t RandomWithin(saver::RandomState& random, std::int16_t lo, std::int32_t hi);

// One frame of a strip: its index in the frame tables and the box, in twips, that the picture
// is fitted into (never enlarged).
struct StripFrame {
    int index;
    std::int32_t boxWidth;
    std::int32_t boxHeight;
};

// Fits the picture (its size in twips) into each frame's box; the frames lie side by side in a
// strip in the order given. Fills FrameWidth, FrameHeight and FrameLeft, empties LevelCount for
// them; returns the size in pixels of the strip that holds them all.
QSize FitFrames(TransitionScope& scope, std::span<const StripFrame> frames, std::int32_t pictureWidth,
                std::int32_t pictureHeight);
// FitFrames, and the strip sized to hold the frames.
void SizeStrip(TransitionScope& scope, platform::PictureBox& strip, std::span<const StripFrame> frames,
               std::int32_t pictureWidth, std::int32_t pictureHeight);

// Draws frame `index` of the strip: the whole picture scaled to the frame's size.
void DrawStripFrame(TransitionScope& scope, platform::PictureBox& strip, const QImage& picture, int index);

}  // namespace show
