#pragma once
// The curve as a polyline that the spatial indexes hold: pieces of about a unit (piece i joins sample i
// and sample i + 1), cut into chunks of consecutive pieces with their boxes.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/spline/detail/SplineCurve.h"
#include "platform/spline/detail/SplineMath.h"

namespace engine::detail {

struct SplineChunk {
    SplineBox box;
    std::uint32_t first, end;  // pieces first..end-1
};

class SplinePolyline {
public:
    static constexpr std::uint32_t kChunkPieces = 4;

    /// Samples `curve`, which runs through `points`. [Limit: points >= 2]
    void Build(const SplineCurve& curve, const std::vector<Vector3>& points);
    void Clear();

    /// World units between neighbouring samples, about.
    double spacing() const { return spacing_; }
    /// A chunk's length in world units, about: the cell of both indexes.
    double chunkLength() const { return kChunkPieces * spacing_; }
    const std::vector<DVec>& samples() const { return samples_; }
    const std::vector<double>& sampleT() const { return sampleT_; }  // curve parameter of each sample
    const std::vector<SplineChunk>& chunks() const { return chunks_; }
    /// The box of every chunk together.
    const SplineBox& bounds() const { return bounds_; }

private:
    double spacing_ = 1.0;
    std::vector<DVec> samples_;
    std::vector<double> sampleT_;
    std::vector<SplineChunk> chunks_;
    SplineBox bounds_;
};

}  // namespace engine::detail
