#include "platform/spline/detail/SplinePolyline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

// Pieces of about a unit: close enough to the curve that the nearest piece brackets the nearest curve
// point for the refinement, and a 2,000-unit road keeps the table in a few thousand pieces.
constexpr double kMinSpacing = 1.0;
constexpr int kMaxPieces = 8192;

}  // namespace

void SplinePolyline::Clear() {
    samples_.clear();
    sampleT_.clear();
    chunks_.clear();
}

void SplinePolyline::Build(const SplineCurve& curve, const std::vector<Vector3>& points) {
    Clear();
    const int n = static_cast<int>(points.size());
    const int segs = n - 1;
    double controlLength = 0.0;
    for (int i = 0; i + 1 < n; ++i) controlLength += Vector3::Distance(points[i], points[i + 1]);
    spacing_ = std::max(kMinSpacing, controlLength / kMaxPieces);
    for (int s = 0; s < segs; ++s) {
        const double chord = Vector3::Distance(points[s], points[s + 1]);
        const int pieces = std::clamp(static_cast<int>(std::ceil(chord / spacing_)), 4, kMaxPieces);
        for (int k = 0; k < pieces; ++k) {
            const double t = s + static_cast<double>(k) / pieces;
            samples_.push_back(curve.Point(t));
            sampleT_.push_back(t);
        }
    }
    samples_.push_back(curve.Point(static_cast<double>(segs)));
    sampleT_.push_back(static_cast<double>(segs));

    constexpr double kInf = std::numeric_limits<double>::infinity();
    bounds_ = {{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}};
    const auto pieceCount = static_cast<std::uint32_t>(samples_.size() - 1);
    for (std::uint32_t first = 0; first < pieceCount; first += kChunkPieces) {
        SplineChunk c{{samples_[first], samples_[first]}, first, std::min(first + kChunkPieces, pieceCount)};
        for (std::uint32_t i = first; i <= c.end; ++i) {
            const DVec& p = samples_[i];
            c.box.lo = {std::min(c.box.lo.x, p.x), std::min(c.box.lo.y, p.y), std::min(c.box.lo.z, p.z)};
            c.box.hi = {std::max(c.box.hi.x, p.x), std::max(c.box.hi.y, p.y), std::max(c.box.hi.z, p.z)};
        }
        bounds_.lo = {std::min(bounds_.lo.x, c.box.lo.x), std::min(bounds_.lo.y, c.box.lo.y),
                      std::min(bounds_.lo.z, c.box.lo.z)};
        bounds_.hi = {std::max(bounds_.hi.x, c.box.hi.x), std::max(bounds_.hi.y, c.box.hi.y),
                      std::max(bounds_.hi.z, c.box.hi.z)};
        chunks_.push_back(c);
    }
}

}  // namespace engine::detail
