#pragma once
// Runs of pixels copied between 32-bit drawings.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// Up to this many pixels a run is copied pixel by pixel: a call for each row of a narrow
// column would cost more than its copy.
inline constexpr int kNarrowRun = 8;

inline void CopyPixels(const std::uint32_t* from, std::uint32_t* to, int count) {
    if (count <= kNarrowRun) {
        for (int i = 0; i < count; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, static_cast<std::size_t>(count) * 4);
    }
}

}  // namespace platform
