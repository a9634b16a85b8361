#pragma once
// The spline's double-precision arithmetic: vectors, boxes, and the one box distance that both the
// nearest-point search and its tables prune by.

#include <algorithm>

namespace engine::detail {

struct DVec {
    double x = 0, y = 0, z = 0;
};

inline double Dot(const DVec& a, const DVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline DVec operator-(const DVec& a, const DVec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

/// An axis-aligned box; a point is the box whose corners are both that point.
struct SplineBox {
    DVec lo, hi;
};

/// Squared distance between two boxes, 0 where they touch or overlap.
inline double BoxDistance2(const SplineBox& a, const SplineBox& b) {
    const double dx = std::max({a.lo.x - b.hi.x, 0.0, b.lo.x - a.hi.x});
    const double dy = std::max({a.lo.y - b.hi.y, 0.0, b.lo.y - a.hi.y});
    const double dz = std::max({a.lo.z - b.hi.z, 0.0, b.lo.z - a.hi.z});
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace engine::detail
