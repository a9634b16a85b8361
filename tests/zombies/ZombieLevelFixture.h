#pragma once
// A small level for zombie tests: walkable ground with its nav mesh, a camera, a vehicle stand-in, the
// level's ZombieParent, and zombies copied from the game's skeleton the way the pool copies them.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "content/Layers.h"
#include "content/ZombieTemplates.h"
#include "core/EventManager.h"
#include "platform/core/Mesh.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/build/NavMeshSurface.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieDistanceCheck.h"
#include "zombies/ZombieNavigation.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePartRandomizer.h"
#include "zombies/ZombieRagdoll.h"
#include "zombies/ZombieTargeting.h"

namespace zombie_test {

using namespace engine;
using State = ZombieController::State;

constexpr int kVehicleLayer = content::Layers::kPlayer;
constexpr int kZombieLayer = content::Layers::kZombie;
constexpr float kAgentSpeed = 2.5f;  // before the first speed update, and a hulk's throughout

/// Counts the zombie events of the hub.
struct HubRecorder {
    std::vector<int> damages;
    int deaths = 0;
    std::vector<int> totals;
    void OnPlayerTakeDamage(int d) { damages.push_back(d); }
    void OnZombieDeath() { ++deaths; }
    void OnSetTotalZombie(int n) { totals.push_back(n); }
};

/// Editor values of a zombie template that tests vary.
struct ZombieSetup {
    bool wandering = false;
    float wanderCheckInterval = 1.0f;
    float distanceCheckInterval = 0.25f;
    float chasingSpeed = 4.0f;
    float wanderingSpeed = 1.5f;
    bool isHulk = false;
    float reach = 1.5f;  // radius of the reach sphere, one unit ahead
};

class ZombieLevelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(1234);
    }

    /// Loads a level with a 60 x 60 ground at y = 0, its nav mesh, a camera at (0, 3, -20) looking
    /// along +Z, a vehicle box at vehiclePos and the ZombieParent with `spawnPoints` children.
    void LoadLevel(Vector3 vehiclePos = {0, 0, 20}, int chasingDistance = 10, int spawnPoints = 0,
                   const std::function<void()>& extra = {}) {
        rt().RegisterScene(1, "Level", [=, this](Scene&) {
            auto* ground = GameObject::Create("Ground");
            ground->AddComponent<MeshFilter>()->mesh = Mesh::Plane(60, 60, 4, 4);
            ground->AddComponent<NavMeshSource>();

            auto* cam = GameObject::Create("Camera");
            cam->tag = "MainCamera";
            cam->transform()->set_position({0, 3, -20});
            camera = cam->AddComponent<Camera>();

            auto* v = GameObject::Create("Vehicle");
            v->layer = kVehicleLayer;
            v->transform()->set_position(vehiclePos);
            v->AddComponent<BoxCollider>()->set_size({2, 1, 4});
            vehicle = v->transform();

            auto* p = GameObject::Create("ZombieParent");
            parent = p->AddComponent<ZombieParent>();
            parent->chasingDistance = chasingDistance;
            for (int i = 0; i < spawnPoints; ++i) GameObject::Create("SpawnPoint", p->transform());

            if (extra) extra();
            GameObject::Create("NavMesh")->AddComponent<NavMeshSurface>();
        });
        SceneManager::LoadSceneImmediate(1);
        ASSERT_TRUE(NavMesh::hasData());
        auto* hub = Managers::EventManager::Instance();
        hub->OnPlayerTakeDamage.Subscribe<&HubRecorder::OnPlayerTakeDamage>(&events);
        hub->OnZombieDeath.Subscribe<&HubRecorder::OnZombieDeath>(&events);
        hub->OnSetTotalZombie.Subscribe<&HubRecorder::OnSetTotalZombie>(&events);
    }

    /// The game's zombie skeleton with the values tests vary, inactive so that they are in place before
    /// any creation step runs.
    static GameObject* BuildTemplate(const ZombieSetup& s) {
        content::ZombieKindData data;
        data.name = "ZombieTemplate";
        if (s.wandering) data.types.push_back(ZombieType::Wandering);
        data.wanderCheckInterval = s.wanderCheckInterval;
        data.distanceCheckInterval = s.distanceCheckInterval;
        data.chasingSpeed = s.chasingSpeed;
        data.wanderingSpeed = s.wanderingSpeed;
        data.agentSpeed = kAgentSpeed;
        data.agentAcceleration = 40.0f;
        data.hulk = s.isHulk;
        data.reachRadius = s.reach;
        return content::BuildZombieSkeleton(data, nullptr);
    }

    /// A pooled zombie: a copy of the template, created, cached and put away inactive.
    ZombieController* Pooled(const ZombieSetup& s = {}) {
        GameObject* tpl = BuildTemplate(s);
        GameObject* copy = GameObject::Instantiate(tpl);
        copy->SetActive(true);
        auto* zc = copy->GetComponent<ZombieController>();
        zc->CacheComponents();
        copy->SetActive(false);
        Object::Destroy(tpl);
        return zc;
    }

    /// What a spawn point does: place, activate, re-arm.
    void Arm(ZombieController* zc, Vector3 at, Vector3 facing = {0, 0, 1}) {
        zc->transform()->set_position(at);
        zc->transform()->set_rotation(Quaternion::LookRotation(facing));
        zc->gameObject()->SetActive(true);
        zc->Activate(vehicle, parent);
    }
    ZombieController* Spawn(Vector3 at, const ZombieSetup& s = {}, Vector3 facing = {0, 0, 1}) {
        ZombieController* zc = Pooled(s);
        Arm(zc, at, facing);
        return zc;
    }

    /// A zombie that has been seen and has started its chase.
    ZombieController* Chaser(Vector3 at, const ZombieSetup& s = {}, Vector3 facing = {0, 0, 1}) {
        ZombieController* zc = Spawn(at, s, facing);
        LookAt(at);
        EXPECT_TRUE(RunUntil([&] { return zc->GetCurrentState() == State::Chasing; }, 60));
        return zc;
    }

    /// Turns the camera away from everything (+Z is where the zombies stand).
    void LookAway() { camera->transform()->set_rotation(Quaternion::LookRotation({0, 0, -1})); }
    void LookAt(Vector3 p) { camera->transform()->LookAt(p); }

    bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frames(1);
        }
        return pred();
    }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds) {
        const float end = Time::time() + seconds;
        while (Time::time() < end - 1e-4f) Frames(1);
    }

    static GameObject* Model(ZombieController* zc) { return zc->transform()->GetChild(0)->gameObject(); }
    static GameObject* Shadow(ZombieController* zc) { return zc->transform()->GetChild(3)->gameObject(); }
    static ParticleSystem* Blood(ZombieController* zc) {
        return zc->transform()->GetChild(1)->gameObject()->GetComponent<ParticleSystem>();
    }
    static NavMeshAgent* Agent(ZombieController* zc) { return zc->GetComponent<NavMeshAgent>(); }
    static float Flat(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }

    Camera* camera = nullptr;
    Transform* vehicle = nullptr;
    ZombieParent* parent = nullptr;
    HubRecorder events;
};

}  // namespace zombie_test
