#pragma once
// Sweeps a box along the vehicle's up axis at a fixed interval and tells every pooled zombie it hits to
// attack (a zombie strikes only if it is chasing).

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Jobs.h"
#include "platform/physics/Physics.h"

class ZombieController;

class PlayerDetector : public engine::Component {
public:
    /// Copies the pool's collider-to-zombie table once; the pool never grows after start-up.
    void CacheZombies();
    /// One batch of one sweep, completed at once, then ProcessResults.
    void Detect();
    /// Asks every hit zombie to attack and frees the check's buffers.
    void ProcessResults();

    // Scene data.
    engine::Vector3 boxSize{1, 1, 1};  // full size of the swept box
    engine::LayerMask zombieLayer;
    float checkInterval = 0.5f;  // seconds of scaled game time between checks
    float checkDistance = 5.0f;  // sweep length along the vehicle's up axis
    engine::Vector3 offset{};    // box centre in the vehicle's local space

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int kResultCount = 50;
    static constexpr int kMaxHits = 50;

    std::unordered_map<engine::Collider*, engine::Ref<ZombieController>> cachedZombies;
    engine::NativeArray<engine::BoxcastCommand> detectionCommands;
    engine::NativeArray<engine::RaycastHit> detectionResults;
    engine::QueryParameters zombieParameters;
    engine::JobHandle detectionJobHandle;
    float nextCheckTime = 0.0f;
};
