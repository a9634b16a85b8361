#include "content/LevelOne.h"

#include <cmath>

#include "content/Level.h"

namespace content {

namespace {

// ---- Tuning of level 1, in one place ----
constexpr float kRoadRun = 1960.0f;  // world units the road advances along +z
constexpr float kRoadSway = 50.0f;   // side-to-side reach of the curves, world units
constexpr float kRoadWaves = 1.5f;   // full left-right swings over the road

LevelTuning Tuning() {
    LevelTuning t;
    t.road = [](float s) {
        return engine::Vector3{kRoadSway * std::sin(2.0f * engine::Mathf::PI * kRoadWaves * s), 0.0f,
                               kRoadRun * s};
    };
    t.roadControlPoints = 41;  // about 50 units apart
    // Groups along the whole road, many of them on it (the road is 12 units wide).
    t.spawns = SpawnLayout{/*minPerGroup=*/2, /*maxPerGroup=*/7,     /*startGap=*/60.0f,
                           /*endGap=*/30.0f,  /*spawnGap=*/12.0f,    /*minSide=*/1.0f,
                           /*maxSide=*/14.0f, /*groundHeight=*/0.0f, /*seed=*/11};
    t.spawnYawSeed = 12;
    t.chasingDistance = 90;
    t.damageGiven = {1, 2};
    t.vehicleDamageTaken = {1, 2};
    return t;
}

}  // namespace

void BuildLevelOne(engine::Scene&) {
    BuildLevel(Tuning());
}

}  // namespace content
