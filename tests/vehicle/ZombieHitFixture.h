#pragma once
// Zombies of the game's skeleton, listed in the pool's collider table, and a vehicle whose crush speed
// is set directly.

#include <vector>

#include "content/Layers.h"
#include "content/ZombieTemplates.h"
#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/Storage.h"
#include "tests/support/EngineTest.h"
#include "vehicle/ArcadeVehicleController.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieNavigation.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieRagdoll.h"

namespace vehicle_test {

using namespace engine;
using State = ZombieController::State;

class ZombieHitTest : public testing_support::EngineTest {
public:
    void CountDamage(int) { ++damageEvents; }

protected:
    static constexpr int kZombieLayer = content::Layers::kZombie;
    static constexpr int kZombieMask = 1 << kZombieLayer;

    void SetUp() override {
        EngineTest::SetUp();
        Storage::Close();
        LevelStats::Reset();
        Random::InitState(7);
        Managers::EventManager::Instance()->OnPlayerTakeDamage.Subscribe<&ZombieHitTest::CountDamage>(this);
        zombiePool = ZombiePool::Instance();
        level = GameObject::Create("ZombieParent")->AddComponent<ZombieParent>();
    }
    void TearDown() override {
        Storage::Close();
        EngineTest::TearDown();
    }

    /// A standing zombie of the game's skeleton, its hit capsule (0.9 wide, 1.8 tall) centred at p, listed in
    /// the pool's table.
    ZombieController* Zombie(Vector3 p, State state = State::Wandering, bool listed = true) {
        GameObject* go = content::BuildZombieSkeleton(content::ZombieKindData{}, level->transform());
        auto* capsule = go->GetComponent<CapsuleCollider>();
        go->transform()->set_position(p - capsule->center());
        go->SetActive(true);
        auto* z = go->GetComponent<ZombieController>();
        z->CacheComponents();
        z->currentState = state;
        if (listed) zombiePool->cachedZombies[capsule] = z;
        return z;
    }

    /// A vehicle at the origin facing +z; its controller is switched off, only its crush test is asked.
    GameObject* Vehicle(float maxSpeed = 30.0f, float speed = 0.0f) {
        auto* go = GameObject::Create("Vehicle");
        go->SetActive(false);
        auto* sphere = GameObject::Create("Sphere");
        sphere->transform()->set_position({0, -100, 0});
        body = sphere->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        controller = go->AddComponent<Torvik::ArcadeVehicleController>();
        controller->set_enabled(false);
        controller->rb = body;
        controller->MaxSpeed = maxSpeed;
        SetSpeed(speed);
        vehicle = go;
        return go;
    }
    void SetSpeed(float speed) { body->set_velocity({0, 0, -speed}); }

    static int Dead(const std::vector<ZombieController*>& zs) {
        int n = 0;
        for (auto* z : zs) n += z->GetCurrentState() == State::Dead;
        return n;
    }

    ZombiePool* zombiePool = nullptr;
    ZombieParent* level = nullptr;
    GameObject* vehicle = nullptr;
    Torvik::ArcadeVehicleController* controller = nullptr;
    Rigidbody* body = nullptr;
    int damageEvents = 0;
};

}  // namespace vehicle_test
