#pragma once
// Single-precision amounts to whole coins, feet and price units.

#include <cmath>
#include <limits>

namespace economy {

/// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4). Values beyond the 32-bit
/// range saturate at its ends; NaN gives 0.
inline int RoundToInt(float v) {
    if (std::isnan(v)) return 0;
    const float r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
    if (r >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (r < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace economy
