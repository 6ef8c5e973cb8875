#pragma once
// The list of picture and video files of the image folder, built when the show first asks.
#include <array>
#include <cstdint>
#include <string>

namespace saver {

inline constexpr int kMaxImages = 200;

struct ImageListState {
    std::int16_t Built = 0;  // -1 once the list has been built
    // Bare file names; entries 0 to ImageCount - 1 are used, the others stay empty.
    std::array<std::string, kMaxImages + 1> Names;
    // The index of the next step in order, or of the last random pick.
    std::int16_t Position = 0;
    std::int16_t ImageCount = 0;
};

}  // namespace saver
