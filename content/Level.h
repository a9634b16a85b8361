#pragma once
// A level: a road along a spline on a walled plain, the vehicle at its start, the finish gate near its
// end, the zombies' spawn points along it, the follow camera and the HUD. What differs between levels is
// in its LevelTuning; the rest is shared.

#include <cstdint>
#include <functional>

#include "content/SpawnLayout.h"
#include "platform/core/Math.h"
#include "zombies/ZombieParent.h"

namespace content {

struct LevelTuning {
    std::function<engine::Vector3(float)> road;  // the road's centre line at s in 0..1, world units on y = 0
    int roadControlPoints = 41;                  // evenly spaced along it
    SpawnLayout spawns;                          // where the zombies wait
    std::uint64_t spawnYawSeed = 1;              // the spawn points' random headings
    int chasingDistance = 90;                    // zombies closer than this chase, world units
    ZombieParent::IntRange damageGiven{1, 50};   // per zombie strike on the vehicle
    ZombieParent::IntRange vehicleDamageTaken{1, 50};  // per zombie run over
    engine::Color groundColor{0.35f, 0.45f, 0.25f, 1};
};

/// Builds the level's objects into the scene being loaded.
void BuildLevel(const LevelTuning& level);

}  // namespace content
