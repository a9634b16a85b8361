#include "platform/spline/detail/SplineCurve.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Gauss-Legendre, 5 nodes on [-1, 1].
constexpr double kGaussX[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                               0.9061798459386640};
constexpr double kGaussW[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891,
                               0.2369268850561891};

}  // namespace

void SplineCurve::Build(const std::vector<Vector3>& points) {
    coef_.clear();
    const int n = static_cast<int>(points.size());
    if (n < 2) return;
    const int segs = n - 1;
    auto P = [&](int i) -> DVec {
        if (i < 0)
            return {2.0 * points[0].x - points[1].x, 2.0 * points[0].y - points[1].y,
                    2.0 * points[0].z - points[1].z};
        if (i >= n)
            return {2.0 * points[n - 1].x - points[n - 2].x, 2.0 * points[n - 1].y - points[n - 2].y,
                    2.0 * points[n - 1].z - points[n - 2].z};
        return {points[i].x, points[i].y, points[i].z};
    };
    for (int s = 0; s < segs; ++s) {
        const DVec p0 = P(s - 1), p1 = P(s), p2 = P(s + 1), p3 = P(s + 2);
        auto axis = [](double a0, double a1, double a2, double a3, int k) {
            const double c[4] = {a1, 0.5 * (-a0 + a2), 0.5 * (2.0 * a0 - 5.0 * a1 + 4.0 * a2 - a3),
                                 0.5 * (-a0 + 3.0 * a1 - 3.0 * a2 + a3)};
            return c[k];
        };
        for (int k = 0; k < 4; ++k)
            coef_.push_back({axis(p0.x, p1.x, p2.x, p3.x, k), axis(p0.y, p1.y, p2.y, p3.y, k),
                             axis(p0.z, p1.z, p2.z, p3.z, k)});
    }
}

double SplineCurve::Length(double t0, double t1) const {
    double total = 0.0;
    // Eight Gauss intervals per segment: exact to well under a millimetre on road-like curves.
    constexpr int kSub = 8;
    for (int s = static_cast<int>(std::floor(t0)); s < static_cast<int>(std::ceil(t1)); ++s) {
        for (int k = 0; k < kSub; ++k) {
            const double a = std::max(t0, s + static_cast<double>(k) / kSub);
            const double b = std::min(t1, s + static_cast<double>(k + 1) / kSub);
            if (b <= a) continue;
            const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
            for (int g = 0; g < 5; ++g) {
                DVec d;
                // Evaluate inside the interval so the segment choice at a knot is the right one.
                Point(mid + half * kGaussX[g], &d, nullptr);
                total += kGaussW[g] * half * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            }
        }
    }
    return total;
}

}  // namespace engine::detail
