#pragma once
// Geometry built along the road spline: evenly spaced control points and flat ribbons (road, ground).

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Mesh.h"
#include "platform/spline/Spline.h"

namespace content {

/// `count` points (>= 2) on the curve `at(s)`, s in 0..1, spaced evenly by arc length: the spline's percent
/// grows with each segment by the same share, so even spacing keeps percent close to distance travelled.
std::vector<engine::Vector3> EvenlySpacedPoints(const std::function<engine::Vector3(float)>& at, int count);

/// A flat ribbon `halfWidth` units to each side of the spline at height `y` above each spline point, up
/// facing, with `rows` (>= 2) cross-sections from percent 0 to 1. Local space = world space.
std::shared_ptr<engine::Mesh> RibbonMesh(const engine::SplineComputer& spline, float halfWidth, float y,
                                         int rows);

/// The point `side` units to the right of the spline at `percent` (negative: to the left), on the ground.
engine::Vector3 BesideRoad(const engine::SplineComputer& spline, double percent, float side);

}  // namespace content
