#include "vehicle/AttachmentTargeting.h"

#include "core/EventManager.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

using namespace engine;

// A copy carries the scene data; its table, buffers and list are its own.
AttachmentTargeting::AttachmentTargeting(const AttachmentTargeting& other)
    : Component(other), zombieLayer(other.zombieLayer) {}
AttachmentTargeting::~AttachmentTargeting() = default;

void AttachmentTargeting::Start() {
    parameters = QueryParameters(zombieLayer, false, QueryTriggerInteraction::UseGlobal, false);
    targetcommands.Dispose();
    targetResults.Dispose();
    // The pool is complete before any level loads, so one copy of its table serves the whole scene.
    for (const auto& [col, zombie] : ZombiePool::Instance()->cachedZombies)
        if (zombie && !zombie->destroyed() && !cachedZombies.contains(col))
            cachedZombies.emplace(col, zombie);
    targets.reserve(kMaxHits);
    Managers::EventManager::Instance()->OnBroadcastPlayer.Subscribe<&AttachmentTargeting::CachePlayer>(this);
}

void AttachmentTargeting::CachePlayer(Transform* p) {
    if (p) player = p;
}

AttachmentTargeting::Targets& AttachmentTargeting::GetTargets(float radius, int targetCount) {
    targets.clear();
    Transform* centre = player.get();
    if (!centre) return targets;  // no vehicle yet: nothing to search around

    targetcommands = NativeArray<OverlapSphereCommand>(1, Allocator::TempJob, true);
    targetResults = NativeArray<ColliderHit>(kMaxHits, Allocator::TempJob, true);
    targetcommands[0] = OverlapSphereCommand(centre->position(), radius, parameters);
    targetJobHandle = OverlapSphereCommand::ScheduleBatch(targetcommands, targetResults, 1, kMaxHits);
    targetJobHandle.Complete();

    for (std::size_t i = 0; i < targetResults.Length(); ++i) {
        if (static_cast<int>(targets.size()) >= targetCount) break;
        Collider* col = targetResults[i].collider;
        if (!col) continue;
        auto it = cachedZombies.find(col);
        if (it == cachedZombies.end()) continue;
        ZombieController* zombie = it->second.get();
        if (!zombie || zombie->IsTargeted()) continue;
        zombie->set_IsTargeted(true);
        targets.emplace_back(zombie);
    }
    targetResults.Dispose();
    targetcommands.Dispose();
    return targets;
}
