#pragma once
// 32-bit coin and price arithmetic that stops at the ends of the range instead of wrapping.

#include <cstdint>
#include <limits>

namespace economy {

/// `v` clamped into the 32-bit range.
inline int SaturateToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int SaturatingAdd(int a, int b) {
    return SaturateToInt(std::int64_t{a} + b);
}
inline int SaturatingSub(int a, int b) {
    return SaturateToInt(std::int64_t{a} - b);
}

}  // namespace economy
