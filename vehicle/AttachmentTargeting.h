#pragma once
// Finds zombies around the vehicle for the turret on the same object: one batched sphere-overlap query per
// attempt, and only zombies that no turret has taken yet (IsTargeted), which it marks as taken.

#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Jobs.h"
#include "platform/physics/Physics.h"

class ZombieController;

class AttachmentTargeting : public engine::Component {
public:
    using Targets = std::vector<engine::Ref<ZombieController>>;

    AttachmentTargeting() = default;
    /// Copies the scene data only.
    AttachmentTargeting(const AttachmentTargeting& other);
    ~AttachmentTargeting() override;

    /// Up to `targetCount` unmarked zombies within `radius` of the vehicle, in the order the query reports
    /// them (not by distance), each now marked. The same list every call, cleared and refilled; empty
    /// until the vehicle has announced itself.
    Targets& GetTargets(float radius, int targetCount);
    /// Handler of OnBroadcastPlayer; a null transform is ignored.
    void CachePlayer(engine::Transform* p);

    // Scene data.
    engine::LayerMask zombieLayer;

    static constexpr int kMaxHits = 50;  // hits one query can report

protected:
    void Start() override;

private:
    engine::Ref<engine::Transform> player;
    std::unordered_map<engine::Collider*, engine::Ref<ZombieController>> cachedZombies;
    engine::NativeArray<engine::OverlapSphereCommand> targetcommands;
    engine::NativeArray<engine::ColliderHit> targetResults;
    engine::QueryParameters parameters;
    engine::JobHandle targetJobHandle;
    Targets targets;
};
