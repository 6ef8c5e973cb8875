#pragma once
// The form toolkit's own uniform random function, apart from the program's seeded generator:
// never seeded, so every run draws the same sequence.
#include <cstdint>

namespace platform {

class ToolkitRandom {
public:
    // The next value in [0, 1).
    double Next();

private:
    // A 24-bit linear congruential generator from a fixed start.
    std::uint32_t state_ = 0x50000;
};

}  // namespace platform
