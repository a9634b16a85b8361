#pragma once
// Sweeps a box forward and one backward from the vehicle at a fixed interval; when the vehicle is fast
// enough, every pooled zombie those sweeps hit is crushed.

#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Jobs.h"
#include "platform/physics/Physics.h"

class ZombieController;
namespace Torvik {
class ArcadeVehicleController;
}

class PlayerCrushHandler : public engine::Component {
public:
    /// Copies the pool's collider-to-zombie table once; the pool never grows after start-up.
    void CacheZombies();
    /// One batch of the two sweeps, completed at once, then ProcessResults.
    void ScheduleDetection();
    /// Crushes every hit zombie if the vehicle can crush; frees the check's buffers either way.
    void ProcessResults();

    // Scene data.
    engine::Vector3 boxSize{};  // full size; half of it is the swept box's half-extent
    engine::LayerMask zombieLayer;
    float checkInterval = 0.0f;  // seconds of scaled game time between checks
    float frontCheckDistance = 0.0f;
    float backCheckDistance = 0.0f;
    engine::Vector3 offset{};  // box centre from the vehicle's position, world axes

protected:
    void Start() override;
    void Update() override;

private:
    static constexpr int kResultCount = 50;
    static constexpr int kMaxHitsPerSweep = 20;

    engine::Ref<Torvik::ArcadeVehicleController> vehicleController;
    std::unordered_map<engine::Collider*, engine::Ref<ZombieController>> cachedZombies;
    engine::NativeArray<engine::BoxcastCommand> crushCommands;
    engine::NativeArray<engine::RaycastHit> crushResults;
    engine::JobHandle crushJobHandle;
    engine::QueryParameters parameters;
    float nextCheckTime = 0.0f;
};
