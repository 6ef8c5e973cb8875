#pragma once
// Real numbers become whole numbers as the form toolkit rounds them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

// The nearest whole number, halves to the even neighbour, held in the 32-bit range.
inline std::int32_t NearestLong(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(value), low, high));
}

// The nearest whole number, halves to even, when it fits Int; nothing when it does not.
template <typename Int>
std::optional<Int> NearestWithin(double value) {
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max())) return std::nullopt;
    return static_cast<Int>(rounded);
}

}  // namespace platform
