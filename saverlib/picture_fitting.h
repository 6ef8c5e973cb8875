#pragma once
// Sizes that show a picture without distortion on a screen or in a box.
#include <cstdint>

namespace saver {

struct FittedSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const FittedSize&) const = default;
};

// w x h scaled to fill a screen of screenWidth x screenHeight twips on its limiting side, in
// twips; it may grow or shrink. Only the ratio of w to h matters. A size or screen without area
// has nothing to fill: 0 x 0.
FittedSize FitToScreen(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t w, std::int32_t h);

// w x h shrunk to fit a boxW x boxH box, ratio kept, never enlarged; box and size in one unit.
// Each argument that is 0 or less is first set to 1, in the caller's variable too.
FittedSize FitToBox(std::int32_t& boxW, std::int32_t& boxH, std::int32_t& w, std::int32_t& h);

}  // namespace saver
