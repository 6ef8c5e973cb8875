#pragma once
// Positions on forms are in twips, 15 to the pixel, as on a usual display of the form toolkit.
#include <algorithm>
#include <cstdint>

namespace platform {

inline constexpr std::int32_t kTwipsPerPixel = 15;

// 32-bit throughout: a screen wider than 2184 pixels is more than 32767 twips.
constexpr std::int32_t PixelsToTwips(std::int32_t pixels) { return pixels * kTwipsPerPixel; }

// The nearest pixel (15 is odd, so no twips value lies halfway); nothing below 0.
constexpr std::int32_t TwipsToPixels(std::int32_t twips) {
    const std::int32_t t = std::max(twips, std::int32_t{0});
    return t / kTwipsPerPixel + (t % kTwipsPerPixel > kTwipsPerPixel / 2 ? 1 : 0);
}

}  // namespace platform
