#pragma once
// The nearest-point query of the spline: the near table settles a query close to the curve, a ring search
// over the coarse grid any other; then Newton steps carry the nearest polyline point onto the curve.

#include "platform/spline/detail/ChunkGrid.h"
#include "platform/spline/detail/NearTable.h"
#include "platform/spline/detail/SplineCurve.h"
#include "platform/spline/detail/SplinePolyline.h"

namespace engine::detail {

/// Percent 0..1 of the curve point nearest to `q`. [Limit: the polyline has a piece, q is finite]
double NearestPercent(const SplineCurve& curve, const SplinePolyline& line, const ChunkGrid& grid,
                      const NearTable& near, const DVec& q);

}  // namespace engine::detail
