#pragma once
// The road spline: a Catmull-Rom curve through world-space control points, evaluated by percent, and
// the projection of a world position to the percent of the nearest curve point.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

/// A point on the spline. percent is the curve parameter 0..1: each segment between two neighbouring
/// control points spans an equal share of it.
struct SplineSample {
    Vector3 position;
    Vector3 forward;  // unit tangent in the direction of growing percent
    double percent = 0.0;
};

class SplineComputer : public Component {
public:
    SplineComputer() = default;
    SplineComputer(const SplineComputer& other);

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
    struct DVec {
        double x = 0, y = 0, z = 0;
    };
    DVec Point(double t, DVec* d1, DVec* d2) const;
    double Refine(const DVec& q, double lo, double hi, double t) const;
    double Finish(const DVec& q, int piece, double f) const;
    void Rebuild();
    void BuildNearTable(double cell, double margin);

    std::vector<Vector3> points_;
    std::uint32_t version_ = 0;
    std::vector<DVec> coef_;  // per segment: c0, c1, c2, c3 of c0 + c1 u + c2 u^2 + c3 u^3

    // Search structure: a polyline over the curve (piece i joins samples_[i] and samples_[i + 1]), cut
    // into chunks of consecutive pieces with their boxes, and a uniform XZ grid of the chunks.
    struct Chunk {
        DVec lo, hi;
        std::uint32_t first, end;  // pieces first..end-1
    };
    std::vector<DVec> samples_;
    std::vector<double> sampleT_;  // curve parameter of each sample (0..segments)
    std::vector<Chunk> chunks_;
    double gridMinX_ = 0, gridMinZ_ = 0, cellSize_ = 1, invCell_ = 1;
    int gridW_ = 0, gridH_ = 0;
    std::vector<std::uint32_t> cellStart_;  // gridW_ * gridH_ + 1 offsets into cellChunks_
    std::vector<std::uint32_t> cellChunks_;
    // Near the curve, a finer grid whose cells list (at build time) every chunk that can hold the
    // nearest point of a query in the cell, as long as the answer is within the cell's reach.
    double nearMinX_ = 0, nearMinZ_ = 0, nearCell_ = 1, nearInv_ = 1;
    int nearW_ = 0, nearH_ = 0;
    std::vector<double> nearReach_;  // squared distance per cell
    std::vector<std::uint32_t> nearStart_, nearChunks_;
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
