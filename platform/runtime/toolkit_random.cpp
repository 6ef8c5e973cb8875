/*
 * Steps a 24-bit linear congruential state and returns it divided by 2^24, a value in [0, 1).
 */
#include "platform/runtime/toolkit_random.h"

namespace platform {

namespace {

constexpr std::uint32_t kMultiplier = 0x43FD43FD;
constexpr std::uint32_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kModulusMask = 0xFFFFFF;
constexpr double kModulus = 16777216.0;

}  // namespace

double ToolkitRandom::Next() {
    // Unsigned wraparound past 32 bits leaves the masked low 24 bits unchanged.
    state_ = (state_ * kMultiplier + kIncrement) & kModulusMask;
    return state_ / kModulus;
}

}  // namespace platform
