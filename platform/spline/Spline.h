#pragma once
// The road spline: a Catmull-Rom curve through world-space control points, evaluated by percent, and
// the projection of a world position to the percent of the nearest curve point.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

namespace detail {
struct SplineIndex;
}  // namespace detail

/// A point on the spline. percent is the curve parameter 0..1: each segment between two neighbouring
/// control points spans an equal share of it.
struct SplineSample {
    Vector3 position;
    Vector3 forward;  // unit tangent in the direction of growing percent
    double percent = 0.0;
};

class SplineComputer : public Component {
public:
    SplineComputer();
    SplineComputer(const SplineComputer& other);
    ~SplineComputer() override;

    /// World-space control points; the curve passes through each of them, the first at 0 and the last at 1.
    void SetPoints(std::vector<Vector3> points);
    const std::vector<Vector3>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }

    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const;
    /// Length in world units of the curve between two percents.
    float CalculateLength(double from = 0.0, double to = 1.0) const;

    /// Percent 0..1 of the curve point nearest to a world position, searched over the whole spline.
    double Project(Vector3 position) const;
    void Project(Vector3 position, SplineSample& result) const;

    /// Bumped whenever the control points change (projectors re-project then).
    std::uint32_t version() const { return version_; }

private:
    void Rebuild();

    std::vector<Vector3> points_;
    std::uint32_t version_ = 0;
    std::unique_ptr<detail::SplineIndex> index_;  // never null
};

/// Keeps the percent of its object's position on a spline current. Read result() when needed: it
/// re-projects only when the object or the spline moved since the last read.
class SplineProjector : public Component {
public:
    Ref<SplineComputer> spline;

    const SplineSample& result() const;
    double percent() const { return result().percent; }

private:
    mutable SplineSample result_;
    mutable const SplineComputer* projectedOn_ = nullptr;
    mutable std::uint32_t splineVersion_ = 0, transformVersion_ = 0;
    mutable bool valid_ = false;
};

}  // namespace engine
