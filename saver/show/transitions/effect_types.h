/*
 * Names each transition type by its number, 1 to 25, and uses three predicates to group the
 * families whose pictures keep moving on their own after the transition starts.
 */
#pragma once
// The effect types by the numbers the settings store.
#include <cstdint>

namespace show::effect {

// Numbering starts at 1, so a type field left at its default of 0 matches none of these constants.
inline constexpr std::int16_t kNone = 1;
inline constexpr std::int16_t kCurtainsSides = 2;
inline constexpr std::int16_t kRandomBlocksLarge = 3;
inline constexpr std::int16_t kBlindsVertical = 4;
inline constexpr std::int16_t kBlindsHorizontal = 5;
inline constexpr std::int16_t kSlides = 6;
inline constexpr std::int16_t kRandomBlocksSmall = 7;
inline constexpr std::int16_t kCurtainsTopBottom = 8;
inline constexpr std::int16_t kFloat = 9;
inline constexpr std::int16_t kDiamond = 10;
inline constexpr std::int16_t kStripesSides = 11;
inline constexpr std::int16_t kStripesTopBottom = 12;
inline constexpr std::int16_t kFlyingImages = 13;
inline constexpr std::int16_t kFlyingImagesFill = 14;
// StartFloat runs two or three copies whenever FloatCount is not 1.
inline constexpr std::int16_t kMultipleFloat = 15;
inline constexpr std::int16_t kFloatFill = 16;
inline constexpr std::int16_t kSpiral = 17;
inline constexpr std::int16_t kDiagonalFromTopLeft = 18;
inline constexpr std::int16_t kDiagonalFromBottomRight = 19;
inline constexpr std::int16_t kDiagonalFromBothCorners = 20;
inline constexpr std::int16_t kZoom = 21;
inline constexpr std::int16_t kCornerZoom1 = 22;
inline constexpr std::int16_t kCornerZoom2 = 23;
// Both circle types are drawn by the procedures in circle_transitions.h, each run either to reveal
// a new picture or to blank the old one.
inline constexpr std::int16_t kCircleOut = 24;
inline constexpr std::int16_t kRainDrops = 25;

// The families whose pictures move on their own.
constexpr bool IsFloat(std::int16_t type) { return type == kFloat || type == kMultipleFloat || type == kFloatFill; }
// The Fill variant keeps every earlier copy on the screen through KeepTrails.
constexpr bool IsFlyingImages(std::int16_t type) { return type == kFlyingImages || type == kFlyingImagesFill; }
constexpr bool IsZoom(std::int16_t type) { return type == kZoom || type == kCornerZoom1 || type == kCornerZoom2; }

}  // namespace show::effect
