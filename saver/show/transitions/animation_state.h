#pragma once
// The fields of the show window that the animated types keep between their ticks, and from one
// show of a type to the next.
#include "platform/forms/picture_box.h"
#include "saver/show/show_pictures.h"

#include <QImage>
#include <QPoint>
#include <array>
#include <cstdint>

namespace show {

// Float: the floating copies of the picture, in the form's twips. Positions are 32-bit: a screen
// wider than 2184 pixels is more than 16 bits of twips.
struct FloatFields {
    std::array<std::int32_t, 6> FloatX{};  // top-left corner of each copy
    std::array<std::int32_t, 6> FloatY{};
    std::array<std::int32_t, 4> FloatDX{};  // signed move per tick
    std::array<std::int32_t, 4> FloatDY{};
    std::array<std::int16_t, 4> FloatSpeedX{};
    std::array<std::int16_t, 4> FloatSpeedY{};
};

inline constexpr int kFlyingLevels = 22;  // 0 (far) to 20 (near) are drawn; items leave from 21
inline constexpr int kFlyingSlots = 2;

// Flying Images: each item's frame corner as an offset in twips from the screen centre, x to the
// right and y upwards, by depth level and slot.
struct FlyingFields {
    std::array<std::array<std::int32_t, kFlyingSlots>, kFlyingLevels> FlyX{};
    std::array<std::array<std::int32_t, kFlyingSlots>, kFlyingLevels> FlyY{};
    // The growth constants of the screen width (the show window sets them); these are the
    // ones of a width without constants of its own.
    std::int16_t FlyingGrowthPercent = 2;
    std::int16_t FlyingLevelDivisor = 150;
};

inline constexpr int kZoomFrameCount = 16;

// The zooms: their frames and where each tick procedure stands.
struct ZoomFields {
    // The frames, smallest first, each the picture scaled to its size in the frame tables: each
    // an image of its own, copied from where the scaling made it to the form.
    std::array<QImage, kZoomFrameCount> Frames;
    // The picture the frames are drawn from, each when it is first shown (the picture at the
    // largest frame's size), and how many of them (from the smallest) are drawn: the next picture
    // may be loaded while a zoom still runs. Null once the frames are let go.
    QImage FrameSource;
    std::int16_t FramesDrawn = 0;
    std::int16_t ZoomInStep = 0;
    std::int16_t ZoomOutStep = 0;
    std::int16_t CornerStep = 0;
    std::int16_t CornerOutStep = 0;
    std::int16_t CornerOutSize = 0;  // 10 after each finished corner zoom-out
    // Where the last step drew its four copies, in pixels: top left, top right, bottom left,
    // bottom right.
    std::array<QPoint, 4> CornerPosIn{};
    std::array<QPoint, 4> CornerPosOut{};
};

}  // namespace show
