#pragma once
// One per zombie of a level, below the level's ZombieParent: polls twice a second and, once the vehicle's
// route fraction comes within 0.15 of its own, puts a pooled zombie on its recorded spawn position.

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/spline/Spline.h"
#include "platform/tasks/Cancellation.h"

class ZombieParent;

class ZombieSpawnPoint : public engine::Component {
public:
    /// Route-fraction window (either side of the vehicle) inside which the point spawns.
    static constexpr float kSpawnWindow = 0.15f;
    /// Empty tries after which the point gives up for the level.
    static constexpr int kMaxSpawnTries = 101;

    void Start() override;
    void Update() override;

    /// Spawns when the point and the vehicle project within the window on the road.
    void CheckDistance();
    /// Takes a free zombie from the pool and re-arms it here; counts an empty try otherwise.
    void SpawnZombie();

    /// Editor tool: drops the point onto the ground below (within 100 units), half a unit up, with a random
    /// yaw, and records that position as spawnPosition. Nothing changes without ground.
    void Place();
    /// Editor tool.
    void SetAttributes(engine::Transform* p, engine::SplineComputer* s);
    /// Scene-editor drawing only; the running game draws no gizmos.
    void OnDrawGizmos() {}

    engine::Ref<engine::Transform> player;       // editor: the vehicle
    engine::Ref<engine::SplineComputer> spline;  // editor: the road
    engine::Vector3 spawnPosition{};             // editor, recorded by Place
    engine::Ref<ZombieParent> zombieParent;
    bool isPlaced = false;
    float checkInterval = 0.5f;  // seconds of game time between polls
    float nextCheckTime = 0.0f;  // game time
    int spawnTries = 0;
    std::optional<engine::CancellationTokenSource> tokenSource;  // never created or used
};
