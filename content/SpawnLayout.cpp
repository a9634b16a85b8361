#include "content/SpawnLayout.h"

#include <algorithm>

#include "content/RoadGeometry.h"
#include "platform/core/Random.h"

namespace content {

std::vector<engine::Vector3> LayOutSpawnPositions(const engine::SplineComputer& road,
                                                  const SpawnLayout& layout) {
    std::vector<engine::Vector3> out;
    const float length = road.CalculateLength();
    if (length <= 0.0f || layout.spawnGap <= 0.0f) return out;
    engine::Rng rng(layout.seed);
    auto uniform = [&](float a, float b) { return a + (b - a) * rng.NextFloatInclusive(); };

    for (float at = layout.startGap; at <= length - layout.endGap; at += layout.spawnGap) {
        const float progress = at / length;
        // Groups grow along the route: the upper bound rises from the minimum to the maximum.
        const int upper =
            std::max(layout.minPerGroup,
                     static_cast<int>(engine::Mathf::Lerp(static_cast<float>(layout.minPerGroup),
                                                          static_cast<float>(layout.maxPerGroup), progress) +
                                      0.5f));
        const int count =
            layout.minPerGroup +
            static_cast<int>(rng.Below(static_cast<std::uint32_t>(upper - layout.minPerGroup + 1)));
        for (int i = 0; i < count; ++i) {
            const float along = std::clamp(at + uniform(-0.5f, 0.5f) * layout.spawnGap, 0.0f, length);
            const float side = uniform(layout.minSide, layout.maxSide) * (rng.Below(2) == 0 ? -1.0f : 1.0f);
            engine::Vector3 p = BesideRoad(road, static_cast<double>(along / length), side);
            p.y = layout.groundHeight;
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace content
