// Per-zombie costs: the four senses one at a time, and whole frames of a thousand zombies.

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "content/Layers.h"
#include "content/ZombieTemplates.h"
#include "platform/core/Mesh.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/build/NavMeshSurface.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieDistanceCheck.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombieTargeting.h"

using namespace engine;

namespace {

constexpr int kVehicleLayer = content::Layers::kPlayer;

struct Level {
    Transform* vehicle = nullptr;
    ZombieParent* parent = nullptr;
    Camera* camera = nullptr;
};

Level LoadLevel() {
    Runtime::Reset();
    Random::InitState(7);
    Level level;
    Runtime::Current().RegisterScene(1, "Level", [&level](Scene&) {
        auto* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshFilter>()->mesh = Mesh::Plane(200, 200, 8, 8);
        ground->AddComponent<NavMeshSource>();
        auto* cam = GameObject::Create("Camera");
        cam->transform()->set_position({0, 3, -120});
        level.camera = cam->AddComponent<Camera>();
        auto* v = GameObject::Create("Vehicle");
        v->layer = kVehicleLayer;
        v->AddComponent<BoxCollider>()->set_size({2, 1, 4});
        level.vehicle = v->transform();
        auto* p = GameObject::Create("ZombieParent");
        level.parent = p->AddComponent<ZombieParent>();
        level.parent->chasingDistance = 30;
        GameObject::Create("NavMesh")->AddComponent<NavMeshSurface>();
    });
    SceneManager::LoadSceneImmediate(1);
    return level;
}

GameObject* BuildTemplate() {
    content::ZombieKindData data;
    data.name = "ZombieTemplate";
    data.wanderCheckInterval = 2.0f;
    data.chasingSpeed = 4.0f;
    data.wanderingSpeed = 1.5f;
    data.agentSpeed = 1.5f;
    data.reachRadius = 1.5f;
    return content::BuildZombieSkeleton(data, nullptr);
}

/// `count` zombies on a grid in front of the vehicle, armed as spawn points arm them.
std::vector<ZombieController*> Horde(Level& level, int count, float spacing) {
    GameObject* tpl = BuildTemplate();
    std::vector<ZombieController*> zombies;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* z = GameObject::Instantiate(tpl);
        z->SetActive(true);
        auto* zc = z->GetComponent<ZombieController>();
        zc->CacheComponents();
        z->SetActive(false);
        z->transform()->set_position({(i % side - side / 2) * spacing, 0, 5.0f + (i / side) * spacing});
        z->SetActive(true);
        zc->Activate(level.vehicle, level.parent);
        zombies.push_back(zc);
    }
    return zombies;
}

void BM_Senses(benchmark::State& state) {
    Level level = LoadLevel();
    auto zombies = Horde(level, 1, 1.0f);
    ZombieController* zc = zombies[0];
    auto* check = zc->GetComponent<ZombieDistanceCheck>();
    auto* targeting = zc->GetComponent<ZombieTargeting>();
    const int which = static_cast<int>(state.range(0));
    bool sink = false;
    bench::AllocScope scope;
    for (auto _ : state) {
        switch (which) {
            case 0:
                sink ^= check->PlayerInRange();
                break;
            case 1:
                sink ^= targeting->IsTowardsPlayer();
                break;
            case 2:
                sink ^= targeting->CanAttackPlayer();
                break;
            case 3:
                sink ^= targeting->IsBlocked();
                break;
        }
    }
    benchmark::DoNotOptimize(sink);
    scope.Report(state);
    const char* names[] = {"range", "facing", "reach", "blocking"};
    state.SetLabel(names[which]);
    Runtime::Reset();
}
BENCHMARK(BM_Senses)->DenseRange(0, 3);

/// One frame of 1,000 zombies: unseen (range 0, they only sample their heads) or all chasing (1).
void BM_HordeFrame(benchmark::State& state) {
    Level level = LoadLevel();
    const bool chasing = state.range(0) == 1;
    if (!chasing) level.camera->transform()->set_rotation(Quaternion::LookRotation({0, 0, -1}));
    auto zombies = Horde(level, 1000, 2.0f);
    level.vehicle->set_position({0, 0, 40});
    for (int i = 0; i < 120; ++i) Runtime::Current().Frame(1.0f / 60.0f);
    int chasers = 0;
    for (auto* zc : zombies) chasers += zc->GetCurrentState() == ZombieController::State::Chasing ? 1 : 0;
    for (auto _ : state) Runtime::Current().Frame(1.0f / 60.0f);
    state.counters["chasing"] = chasers;
    Runtime::Reset();
}
BENCHMARK(BM_HordeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
