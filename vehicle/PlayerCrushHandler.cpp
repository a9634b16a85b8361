#include "vehicle/PlayerCrushHandler.h"

#include "platform/core/Time.h"
#include "vehicle/ArcadeVehicleController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

using namespace engine;

void PlayerCrushHandler::Start() {
    vehicleController = GetComponent<Torvik::ArcadeVehicleController>();
    parameters = QueryParameters(zombieLayer, false, QueryTriggerInteraction::UseGlobal, false);
    nextCheckTime = Time::time() + checkInterval;
    crushCommands.Dispose();
    crushResults.Dispose();
    CacheZombies();
}

void PlayerCrushHandler::Update() {
    // Rescheduled before the check, so the interval counts from this frame.
    if (nextCheckTime < Time::time()) {
        nextCheckTime = Time::time() + checkInterval;
        ScheduleDetection();
    }
}

void PlayerCrushHandler::CacheZombies() {
    for (const auto& [col, zombie] : ZombiePool::Instance()->cachedZombies) {
        if (zombie && !zombie->destroyed() && !cachedZombies.contains(col))
            cachedZombies.emplace(col, zombie);
    }
}

void PlayerCrushHandler::ScheduleDetection() {
    crushCommands = NativeArray<BoxcastCommand>(2, Allocator::TempJob, true);
    crushResults = NativeArray<RaycastHit>(kResultCount, Allocator::TempJob, true);

    Transform* t = transform();
    const Vector3 center = t->position() + offset;
    const Vector3 halfExtents = boxSize * 0.5f;
    const Quaternion orientation = t->rotation();
    const Vector3 forward = t->forward();
    crushCommands[0] =
        BoxcastCommand(center, halfExtents, orientation, forward, parameters, frontCheckDistance);
    crushCommands[1] =
        BoxcastCommand(center, halfExtents, orientation, -forward, parameters, backCheckDistance);

    crushJobHandle = BoxcastCommand::ScheduleBatch(crushCommands, crushResults, 1, kMaxHitsPerSweep);
    crushJobHandle.Complete();
    ProcessResults();
}

void PlayerCrushHandler::ProcessResults() {
    Torvik::ArcadeVehicleController* vehicle = vehicleController.get();
    if (vehicle && vehicle->CanCrush()) {
        for (std::size_t i = 0; i < crushResults.Length(); ++i) {
            Collider* col = crushResults[i].collider;
            if (!col) continue;
            auto it = cachedZombies.find(col);
            // A zombie hit twice is dead after the first call and ignores the second.
            if (it != cachedZombies.end())
                if (ZombieController* z = it->second.get()) z->GetCrushed();
        }
    }
    crushResults.Dispose();
    crushCommands.Dispose();
}
