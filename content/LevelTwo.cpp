#include "content/LevelTwo.h"

#include <cmath>

#include "content/Level.h"

namespace content {

namespace {

// ---- Tuning of level 2, in one place ----
constexpr float kRoadRun = 2300.0f;  // world units the road advances along +z
constexpr float kRoadSway = 70.0f;   // side-to-side reach of the curves, world units
constexpr float kRoadWaves = 2.5f;   // full left-right swings over the road
constexpr float kRoadKink = 20.0f;   // a second, shorter swing on top of the first

LevelTuning Tuning() {
    LevelTuning t;
    t.road = [](float s) {
        const float a = 2.0f * engine::Mathf::PI * s;
        return engine::Vector3{kRoadSway * std::sin(kRoadWaves * a) + kRoadKink * std::sin(7.0f * a), 0.0f,
                               kRoadRun * s};
    };
    t.roadControlPoints = 61;  // about 45 units apart
    t.spawns = SpawnLayout{/*minPerGroup=*/2, /*maxPerGroup=*/8,     /*startGap=*/50.0f,
                           /*endGap=*/30.0f,  /*spawnGap=*/11.0f,    /*minSide=*/0.5f,
                           /*maxSide=*/14.0f, /*groundHeight=*/0.0f, /*seed=*/21};
    t.spawnYawSeed = 22;
    t.chasingDistance = 100;
    t.damageGiven = {3, 4};
    t.vehicleDamageTaken = {1, 2};
    t.groundColor = {0.5f, 0.45f, 0.25f, 1};  // late summer, to tell the levels apart
    return t;
}

}  // namespace

void BuildLevelTwo(engine::Scene&) {
    BuildLevel(Tuning());
}

}  // namespace content
