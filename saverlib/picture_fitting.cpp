/*
 * Computes display sizes that keep a picture's ratio of width to height.
 */
#include "saverlib/picture_fitting.h"

#include "platform/runtime/rounding.h"

namespace saver {

using platform::NearestLong;

FittedSize FitToScreen(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t w, std::int32_t h) {
    if (screenWidth <= 0 || screenHeight <= 0 || w <= 0 || h <= 0) return {};
    const double sw = screenWidth;
    const double sh = screenHeight;
    // In doubles, so that neither the sides of a wide screen nor the products overflow.
    if (sw / sh > double(w) / h) return {NearestLong(w * sh / h), screenHeight};
    return {screenWidth, NearestLong(h * sw / w)};
}

FittedSize FitToBox(std::int32_t& boxW, std::int32_t& boxH, std::int32_t& w, std::int32_t& h) {
    for (std::int32_t* side : {&boxW, &boxH, &w, &h})
        if (*side <= 0) *side = 1;
    if (w <= boxW && h <= boxH) return {w, h};
    // The side that overshoots more decides: a box of 4000 x 3000 and a size of 8000 x 3000 give
    // 4000 x 1500.
    if (double(w) / boxW >= double(h) / boxH) return {boxW, NearestLong(double(h) / w * boxW)};
    return {NearestLong(double(w) / h * boxH), boxH};
}

}  // namespace saver
