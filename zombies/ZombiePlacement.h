#pragma once
// Level-building tool on the level's ZombieParent object: lays spawn points out along the road in
// clusters and drops each onto the ground. The running game never calls it.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/spline/Spline.h"
#include "zombies/ZombieParent.h"

class ZombieSpawnPoint;

class ZombiePlacement : public engine::Component {
public:
    /// Side-to-side and along-the-road spread of a cluster around its road point, in units.
    static constexpr float kClusterSpread = 4.0f;
    /// Height above the road from which a new point is dropped onto the ground.
    static constexpr float kDropHeight = 10.0f;

    /// Copies of spawnPoint as children of this object, in clusters of zombieSpawnCount.x..y (inclusive)
    /// every spawnGap units of road from startGap on, until zombieCount points stand or the road ends.
    /// Each gets player and spline and is placed on the ground. Returns the number laid out.
    int LayOutSpawnPoints();
    /// Scene-editor drawing only (each child's spawn-point marker); the running game draws no gizmos.
    void OnDrawGizmos() {}

    ZombieParent::IntRange zombieSpawnCount{1, 8};  // points per cluster, both ends included
    engine::Ref<ZombieSpawnPoint> spawnPoint;       // template
    std::vector<engine::Vector3> spawnPoints;       // where the last layout dropped points from; not saved
    int zombieCount = 0;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::SplineComputer> spline;
    float spawnGap = 0.0f;  // units of road between clusters [Limit: > 0 for more than one cluster]
    float startGap = 0.0f;  // units of road before the first cluster
};
