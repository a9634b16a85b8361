/*
 * Walks the road in steps of arc length and scatters a random cluster of copies around each stop.
 * A distance is first turned into a curve percent, since the spline is evaluated by percent. Each
 * copy is then raised, wired to the player and road, and left to find the ground itself.
 */
#include "zombies/ZombiePlacement.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "zombies/ZombieSpawnPoint.h"

namespace {
/// Percent of the curve point `distance` units of road from its start (bisection on the arc length).
double PercentAtDistance(const engine::SplineComputer& road, float distance, float total) {
    if (distance <= 0.0f) return 0.0;
    if (distance >= total) return 1.0;
    double lo = 0.0, hi = 1.0;
    // Length grows with percent, so each halving keeps the half holding the distance; forty leave
    // an interval of about 1e-12.
    for (int i = 0; i < 40; ++i) {
        double mid = 0.5 * (lo + hi);
        if (road.CalculateLength(0.0, mid) < distance)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}
}  // namespace

int ZombiePlacement::LayOutSpawnPoints() {
    spawnPoints.clear();
    const engine::SplineComputer* road = spline.get();
    const ZombieSpawnPoint* original = spawnPoint.get();
    if (!road || !original || road->pointCount() < 2) return 0;

    const float total = road->CalculateLength();
    int placed = 0;
    // With startGap 10, spawnGap 20 and a road of 50, clusters stand at 10, 30 and 50.
    for (float along = startGap; placed < zombieCount && along <= total; along += spawnGap) {
        const engine::SplineSample sample = road->Evaluate(PercentAtDistance(*road, along, total));
        engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::up(), sample.forward);
        // A road running straight up gives a zero cross product, which cannot be normalised, so
        // world right stands in.
        side = side.sqrMagnitude() > 1e-10f ? side.normalized() : engine::Vector3::right();

        const int lo = std::min(zombieSpawnCount.x, zombieSpawnCount.y);
        const int hi = std::max(zombieSpawnCount.x, zombieSpawnCount.y);
        // The integer upper bound is exclusive, hence hi + 1. The last cluster is trimmed: with 10
        // wanted and 7 placed, at most 3 follow.
        const int cluster = std::min(engine::Random::Range(lo, hi + 1), zombieCount - placed);
        for (int i = 0; i < cluster; ++i) {
            const float sideways = engine::Random::Range(-kClusterSpread, kClusterSpread);
            const float ahead = engine::Random::Range(-kClusterSpread, kClusterSpread);
            const engine::Vector3 from = sample.position + side * sideways + sample.forward * ahead +
                                         engine::Vector3::up() * kDropHeight;
            spawnPoints.push_back(from);

            engine::GameObject* copy = engine::GameObject::Instantiate(original->gameObject(), transform());
            // Must precede Place(), which casts its ray down from the copy's current position.
            copy->transform()->set_position(from);
            auto* point = copy->GetComponent<ZombieSpawnPoint>();
            point->SetAttributes(player.get(), spline.get());
            point->Place();
        }
        placed += std::max(cluster, 0);
        // Without a positive gap the loop would not move along the road, so one cluster is all it
        // lays.
        if (spawnGap <= 0.0f) break;
    }
    return placed;
}
