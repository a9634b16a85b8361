#pragma once
// Lays zombie spawn points along the road the way the placement tool does: groups of points at every
// gap along the route, a few units off the road on either side, more of them further along.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/spline/Spline.h"

namespace content {

struct SpawnLayout {
    int minPerGroup = 1;        // points in a group at the start of the route
    int maxPerGroup = 8;        // at most this many in a group at the end of the route
    float startGap = 60.0f;     // world units of road before the first group
    float endGap = 40.0f;       // world units of road after the last group
    float spawnGap = 15.0f;     // world units of road between groups
    float minSide = 7.0f;       // nearest a point lies to the road's centre line, world units
    float maxSide = 14.0f;      // farthest, world units
    float groundHeight = 0.0f;  // height of the ground below the points
    std::uint64_t seed = 1;     // the same seed lays the same points
};

/// Ground positions of the spawn points (the point itself stands half a unit above, as Place puts it).
std::vector<engine::Vector3> LayOutSpawnPositions(const engine::SplineComputer& road,
                                                  const SpawnLayout& layout);

}  // namespace content
