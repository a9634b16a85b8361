#include "vehicle/PlayerDetector.h"

#include "platform/core/Time.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

using namespace engine;

void PlayerDetector::Start() {
    zombieParameters = QueryParameters(zombieLayer, false, QueryTriggerInteraction::UseGlobal, false);
    nextCheckTime = Time::time() + checkInterval;
    detectionCommands.Dispose();
    detectionResults.Dispose();
    CacheZombies();
}

void PlayerDetector::Update() {
    // Checked first, rescheduled after.
    if (nextCheckTime < Time::time()) {
        Detect();
        nextCheckTime = Time::time() + checkInterval;
    }
}

void PlayerDetector::CacheZombies() {
    for (const auto& [col, zombie] : ZombiePool::Instance()->cachedZombies) {
        if (zombie && !zombie->destroyed() && !cachedZombies.contains(col))
            cachedZombies.emplace(col, zombie);
    }
}

void PlayerDetector::Detect() {
    detectionCommands = NativeArray<BoxcastCommand>(1, Allocator::TempJob, true);
    detectionResults = NativeArray<RaycastHit>(kResultCount, Allocator::TempJob, true);

    Transform* t = transform();
    detectionCommands[0] = BoxcastCommand(t->TransformPoint(offset), boxSize * 0.5f, t->rotation(), t->up(),
                                          zombieParameters, checkDistance);

    detectionJobHandle = BoxcastCommand::ScheduleBatch(detectionCommands, detectionResults, 1, kMaxHits);
    detectionJobHandle.Complete();
    ProcessResults();
}

void PlayerDetector::ProcessResults() {
    for (std::size_t i = 0; i < detectionResults.Length(); ++i) {
        Collider* col = detectionResults[i].collider;
        if (!col) continue;
        auto it = cachedZombies.find(col);
        if (it != cachedZombies.end())
            if (ZombieController* z = it->second.get()) z->Attack();
    }
    detectionCommands.Dispose();
    detectionResults.Dispose();
}
