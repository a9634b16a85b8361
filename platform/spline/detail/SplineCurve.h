#pragma once
// The road's curve: uniform Catmull-Rom through the control points, with mirrored end tangents, in double
// precision. Its parameter t runs over 0..segments, one unit per pair of neighbouring control points.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"
#include "platform/spline/detail/SplineMath.h"

namespace engine::detail {

class SplineCurve {
public:
    /// Fewer than two points give no segment.
    void Build(const std::vector<Vector3>& points);
    int segments() const { return static_cast<int>(coef_.size() / 4); }

    /// The point at t, with its first and second derivatives where asked. [Limit: segments() >= 1]
    DVec Point(double t, DVec* d1 = nullptr, DVec* d2 = nullptr) const;
    /// Arc length between the parameters t0 <= t1. [Limit: segments() >= 1]
    double Length(double t0, double t1) const;

private:
    std::vector<DVec> coef_;  // per segment: c0, c1, c2, c3 of c0 + c1 u + c2 u^2 + c3 u^3
};

// Inline: the nearest-point search evaluates it in its inner loop.
inline DVec SplineCurve::Point(double t, DVec* d1, DVec* d2) const {
    const int segs = segments();
    const int s = static_cast<int>(std::clamp(std::floor(t), 0.0, static_cast<double>(segs - 1)));
    const double u = t - s;
    const DVec* c = &coef_[static_cast<std::size_t>(s) * 4];
    if (d1) {
        *d1 = {c[1].x + u * (2.0 * c[2].x + u * 3.0 * c[3].x), c[1].y + u * (2.0 * c[2].y + u * 3.0 * c[3].y),
               c[1].z + u * (2.0 * c[2].z + u * 3.0 * c[3].z)};
    }
    if (d2)
        *d2 = {2.0 * c[2].x + u * 6.0 * c[3].x, 2.0 * c[2].y + u * 6.0 * c[3].y,
               2.0 * c[2].z + u * 6.0 * c[3].z};
    return {c[0].x + u * (c[1].x + u * (c[2].x + u * c[3].x)),
            c[0].y + u * (c[1].y + u * (c[2].y + u * c[3].y)),
            c[0].z + u * (c[1].z + u * (c[2].z + u * c[3].z))};
}

}  // namespace engine::detail
