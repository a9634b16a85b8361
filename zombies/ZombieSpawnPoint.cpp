/*
 * Polls until the vehicle is near along the road, then borrows one zombie and stops for good.
 * Distance is compared as road fractions, not as a straight line. Place records the ground
 * position beforehand, and SpawnZombie later uses that record rather than the current transform.
 */
#include "zombies/ZombieSpawnPoint.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"

namespace {
constexpr float kRetryDelay = 0.1f;     // s after an empty try made outside the poll
constexpr float kGroundProbe = 100.0f;  // units straight down
constexpr float kAboveGround = 0.5f;
}  // namespace

void ZombieSpawnPoint::Start() {
    zombieParent = GetComponentInParent<ZombieParent>();
    CheckDistance();
}

void ZombieSpawnPoint::Update() {
    if (isPlaced) return;
    const float now = engine::Time::time();
    if (nextCheckTime < now) {
        CheckDistance();
        // Set after CheckDistance, so it overrides the retry time of a failed spawn: an empty poll
        // at 10.0 s is repeated after 10.5 s, not 10.1 s. The short delay counts only when the try
        // came from outside Update, as in Start.
        nextCheckTime = now + checkInterval;
    }
}

void ZombieSpawnPoint::CheckDistance() {
    const engine::SplineComputer* road = spline.get();
    const engine::Transform* vehicle = player.get();
    if (!road || !vehicle) return;
    const auto a = static_cast<float>(road->Project(transform()->position()));
    const auto b = static_cast<float>(road->Project(vehicle->position()));
    // A point at 0.50 spawns for a vehicle at 0.36 (gap 0.14) but not at 0.34 (gap 0.16).
    if (std::fabs(a - b) < kSpawnWindow) SpawnZombie();
}

void ZombieSpawnPoint::SpawnZombie() {
    ZombieController* zombie = ZombiePool::Instance()->GetZombieFromPool();
    if (!zombie) {
        ++spawnTries;
        // Giving up reuses isPlaced, so Update stops polling although no zombie was spawned.
        if (spawnTries >= kMaxSpawnTries)
            isPlaced = true;
        else
            nextCheckTime = engine::Time::time() + kRetryDelay;
        return;
    }
    isPlaced = true;
    zombie->transform()->set_position(spawnPosition);
    // Activation also marks the zombie as taken, so the pool's next search passes over it.
    zombie->gameObject()->SetActive(true);
    zombie->Activate(player.get(), zombieParent.get());
}

void ZombieSpawnPoint::Place() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), engine::Vector3::down(), hit, kGroundProbe,
                                  engine::Physics::DefaultRaycastLayers))
        return;
    transform()->set_position(hit.point + engine::Vector3::up() * kAboveGround);
    transform()->set_rotation(engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f));
    // Recorded after the move, so it includes the half-unit lift: ground at height 2 gives 2.5.
    spawnPosition = transform()->position();
}

void ZombieSpawnPoint::SetAttributes(engine::Transform* p, engine::SplineComputer* s) {
    player = p;
    spline = s;
}
