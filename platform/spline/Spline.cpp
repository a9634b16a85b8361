#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/spline/detail/NearestPoint.h"
#include "platform/spline/detail/SplineIndex.h"

namespace engine {

namespace {

// The near table covers the curve's box widened by this many world units, in cells of a chunk's length.
constexpr double kNearMargin = 48.0;

}  // namespace

SplineComputer::SplineComputer() : index_(std::make_unique<detail::SplineIndex>()) {}

SplineComputer::SplineComputer(const SplineComputer& other)
    : Component(other), index_(std::make_unique<detail::SplineIndex>()) {
    SetPoints(other.points_);
}

SplineComputer::~SplineComputer() = default;

void SplineComputer::SetPoints(std::vector<Vector3> points) {
    points_ = std::move(points);
    ++version_;
    Rebuild();
}

void SplineComputer::Rebuild() {
    detail::SplineIndex& ix = *index_;
    ix.curve.Build(points_);
    if (points_.size() < 2) {
        ix.polyline.Clear();
        ix.grid.Clear();
        ix.near.Clear();
        return;
    }
    ix.polyline.Build(ix.curve, points_);
    ix.grid.Build(ix.polyline, ix.polyline.chunkLength());
    ix.near.Build(ix.polyline, ix.polyline.chunkLength(), kNearMargin);
}

SplineSample SplineComputer::Evaluate(double percent) const {
    SplineSample out;
    percent = std::clamp(percent, 0.0, 1.0);
    out.percent = percent;
    if (points_.empty()) return out;
    if (points_.size() == 1) {
        out.position = points_[0];
        out.forward = Vector3::forward();
        return out;
    }
    detail::DVec d;
    const detail::DVec p =
        index_->curve.Point(percent * static_cast<double>(points_.size() - 1), &d, nullptr);
    out.position = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    out.forward = len > 1e-12 ? Vector3{static_cast<float>(d.x / len), static_cast<float>(d.y / len),
                                        static_cast<float>(d.z / len)}
                              : Vector3::forward();
    return out;
}

Vector3 SplineComputer::EvaluatePosition(double percent) const {
    return Evaluate(percent).position;
}

float SplineComputer::CalculateLength(double from, double to) const {
    if (points_.size() < 2) return 0.0f;
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    if (to < from) std::swap(from, to);
    const double segs = static_cast<double>(points_.size() - 1);
    return static_cast<float>(index_->curve.Length(from * segs, to * segs));
}

double SplineComputer::Project(Vector3 position) const {
    const detail::SplineIndex& ix = *index_;
    if (ix.polyline.samples().size() < 2) return 0.0;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return 0.0;
    return detail::NearestPercent(ix.curve, ix.polyline, ix.grid, ix.near,
                                  {position.x, position.y, position.z});
}

void SplineComputer::Project(Vector3 position, SplineSample& result) const {
    result = Evaluate(Project(position));
}

// ---------------------------------------------------------------------------------------------

const SplineSample& SplineProjector::result() const {
    const SplineComputer* s = spline.get();
    if (!s) {
        valid_ = false;
        projectedOn_ = nullptr;
        result_ = {};
        return result_;
    }
    const std::uint32_t tv = transform()->version();
    if (!valid_ || projectedOn_ != s || splineVersion_ != s->version() || transformVersion_ != tv) {
        s->Project(transform()->position(), result_);
        projectedOn_ = s;
        splineVersion_ = s->version();
        transformVersion_ = tv;
        valid_ = true;
    }
    return result_;
}

}  // namespace engine
