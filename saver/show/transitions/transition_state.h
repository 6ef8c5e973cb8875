#pragma once
// What the transitions keep between display steps and between the ticks of the animated types.
#include "platform/runtime/toolkit_random.h"
#include "saver/show/transitions/animation_state.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <array>
#include <chrono>
#include <cstdint>

namespace show {

inline constexpr int kPreparedFrameCount = 22;  // entries 0 to 21

struct TransitionState {
    // The in-type picked at random for the picture now shown; the next out-type follows from it.
    std::int16_t LastEffectType = 0;
    // -1: Float, Flying Images and 4 Corner Zoom leave their earlier frames on the screen.
    std::int16_t KeepTrails = 0;
    // Floating images wanted by the next Float; its start replaces it by the number it runs.
    std::int16_t FloatCount = 0;
    // -1 tells the Flying Images and zoom ticks to switch their timer off.
    std::int16_t AnimationStop = 0;
    // -1 from a zoom's start until its first tick.
    std::int16_t ZoomFirstTick = 0;
    // 1 once zoom frames have been built; never cleared.
    std::int16_t ZoomPrepared = 0;

    // Each prepared frame's size in pixels and its x inside its strip.
    std::array<std::int32_t, kPreparedFrameCount> FrameWidth{};
    std::array<std::int32_t, kPreparedFrameCount> FrameHeight{};
    std::array<std::int32_t, kPreparedFrameCount> FrameLeft{};
    // Flying Images: items per depth level.
    std::array<std::int16_t, kPreparedFrameCount> LevelCount{};

    // What the animated types drew straight on the form, which covers the screen; a repaint of
    // the form clears it to black. A form nothing was drawn on has no surface: it is black.
    QSize FormSize;
    QImage FormSurface;
    // What was drawn on the form since the window last showed it, in its pixels.
    QRegion FormChanged;
    // Where anything but black was drawn on the form since it was last cleared, bounded by one
    // rectangle: the form is black outside it, and clearing it changes no pixel there.
    QRect FormDrawn;
    FloatFields Float;
    FlyingFields Flying;
    ZoomFields Zoom;

    // Random Blocks draws from the toolkit's function, never from the saver's generator.
    platform::ToolkitRandom BlockRandom;

    // Waiting that StepDelay owes but has not slept yet (too short to be worth a wake-up).
    std::chrono::nanoseconds StepDelayOwed{0};
};

}  // namespace show
