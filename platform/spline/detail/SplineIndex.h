#pragma once
// What a spline computes from its control points: the curve, its polyline and the two spatial indexes.

#include "platform/spline/detail/ChunkGrid.h"
#include "platform/spline/detail/NearTable.h"
#include "platform/spline/detail/SplineCurve.h"
#include "platform/spline/detail/SplinePolyline.h"

namespace engine::detail {

struct SplineIndex {
    SplineCurve curve;
    SplinePolyline polyline;
    ChunkGrid grid;  // the coarse index, for any query
    NearTable near;  // the fine index, near the curve
};

}  // namespace engine::detail
