#include "content/LevelOne.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/Layers.h"
#include "content/Scenes.h"
#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "platform/core/Log.h"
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
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameTest.h"
#include "tests/support/LogCapture.h"
#include "ui/GasBar.h"
#include "ui/StartButton.h"
#include "ui/TargetCounter.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/Destination.h"
#include "vehicle/PlayerVehicleController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieNavigation.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieRagdoll.h"
#include "zombies/ZombieSpawnPoint.h"
#include "zombies/ZombieTargeting.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

/// Counts what the level raises on the hub.
class RunRecorder : public engine::Component {
public:
    int outOfGas = 0, outOfLife = 0, damage = 0;
    std::vector<bool> levelEnds;
    void OnOutOfGas() { ++outOfGas; }
    void OnOutOfLife() { ++outOfLife; }
    void OnDamage(int amount) { damage += amount; }
    void OnLevelEnd(bool success) { levelEnds.push_back(success); }
    void Start() override {
        auto* hub = Managers::EventManager::Instance();
        hub->OnOutOfGas.Subscribe<&RunRecorder::OnOutOfGas>(this);
        hub->OnOutOfLife.Subscribe<&RunRecorder::OnOutOfLife>(this);
        hub->OnPlayerTakeDamage.Subscribe<&RunRecorder::OnDamage>(this);
        hub->ONLevelEnd.Subscribe<&RunRecorder::OnLevelEnd>(this);
    }
};

class LevelOneTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Random::InitState(42);
    }

    /// Builds the persistent objects and the pool, then loads level 1 (in a frame's loading stage), with a
    /// recorder of the run; false if that never finished.
    bool StartLevel() {
        if (!StartLevelOne(1)) return false;
        GameObject::Create("RunRecorder")->AddComponent<RunRecorder>();
        return true;
    }
    GameObject* Root(const char* name) const {
        for (GameObject* go : engine::SceneManager::GetActiveScene()->rootObjects())
            if (go->name() == name) return go;
        return nullptr;
    }
    template <class T>
    T* Find() const {
        return engine::FindObjectOfType<T>();
    }
    int ActiveZombies() const {
        int n = 0;
        for (ZombieController* z : ZombiePool::Instance()->zombiePool)
            n += z->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    testing_support::LogCapture errors{engine::LogLevel::Error};
};

TEST_F(LevelOneTest, PoolHoldsAnEvenShareOfEachKindBuiltBeforeTheLevel) {
    ASSERT_TRUE(StartLevel());
    ZombiePool* pool = ZombiePool::Instance();
    ASSERT_EQ(pool->zombieTemplates.size(), 4u);
    EXPECT_EQ(pool->zombiePool.size(), 1000u);
    EXPECT_EQ(pool->cachedZombies.size(), 1000u);
    EXPECT_TRUE(pool->gameObject()->scene()->isPersistent());
    for (const auto& t : pool->zombieTemplates) {
        SCOPED_TRACE(t->name());
        Transform* root = t->transform();
        EXPECT_FALSE(t->activeInHierarchy());  // templates never run
        EXPECT_EQ(t->layer, content::Layers::kZombie);
        ASSERT_GE(root->childCount(), 4);
        EXPECT_NE(root->GetChild(0)->gameObject()->GetComponent<engine::Animator>(), nullptr);
        EXPECT_NE(root->GetChild(0)->gameObject()->GetComponent<ZombieRagdoll>(), nullptr);
        EXPECT_NE(root->GetChild(1)->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr);
        Transform* heads = root->GetChild(0)->GetChild(2);
        ASSERT_GT(heads->childCount(), 0);
        EXPECT_NE(heads->GetChild(0)->gameObject()->GetComponent<engine::SkinnedMeshRenderer>(), nullptr);
        EXPECT_NE(t->GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(root->GetChild(3)->gameObject()->GetComponent<engine::MeshRenderer>(), nullptr);
    }
    int wandering = 0, hulks = 0;
    for (ZombieController* z : pool->zombiePool) {
        wandering += z->isWandering ? 1 : 0;
        hulks += z->zombieNavigation->isHulk ? 1 : 0;
    }
    EXPECT_EQ(wandering, 250);
    EXPECT_EQ(hulks, 250);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, LevelIsLaidOutAlongAboutTwoThousandUnitsOfRoad) {
    ASSERT_TRUE(StartLevel());
    auto* road = Find<engine::SplineComputer>();
    ASSERT_NE(road, nullptr);
    EXPECT_NEAR(road->CalculateLength(), 2000.0f, 100.0f);

    auto* vehicle = Find<PlayerVehicleController>();
    auto* destination = Find<Destination>();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_NE(destination, nullptr);
    EXPECT_LT(road->Project(vehicle->transform()->position()), 0.03);
    EXPECT_GT(road->Project(destination->transform()->position()), 0.95);
    EXPECT_EQ(vehicle->gameObject()->layer, content::Layers::kPlayer);

    // The camera sits behind and above the vehicle, looking along the road.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 toCamera = camera->transform()->position() - vehicle->transform()->position();
    EXPECT_GT(toCamera.y, 3.0f);
    EXPECT_LT(Vector3::Dot(toCamera, vehicle->transform()->forward()), -5.0f);
    EXPECT_GT(Vector3::Dot(camera->transform()->forward(), vehicle->transform()->forward()), 0.7f);

    // The HUD as its components fetch it.
    Transform* gauge = Find<GasBar>()->transform();
    ASSERT_GE(gauge->childCount(), 4);
    Transform* gaugeBar = gauge->GetChild(1);
    EXPECT_NE(gaugeBar->gameObject()->GetComponent<engine::PercentProgressBar>(), nullptr);
    ASSERT_GE(gaugeBar->childCount(), 3);
    EXPECT_NE(gaugeBar->GetChild(2)->gameObject()->GetComponent<engine::Text>(), nullptr);
    Transform* counter = Find<TargetCounter>()->transform();
    ASSERT_GE(counter->childCount(), 4);
    EXPECT_NE(counter->GetChild(1)->gameObject()->GetComponent<engine::PercentProgressBar>(), nullptr);
    EXPECT_EQ(counter->GetChild(3)->gameObject()->GetComponent<engine::Text>()->text, "0%");
    // The start overlay covers the screen, and the route bar fills its counter.
    auto corners = [](Transform* t) {
        std::array<Vector3, 4> c{};
        t->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(c.data());
        return c;
    };
    const auto screen = corners(Root("HUD")->transform());
    const auto overlay = corners(Find<StartButton>()->transform());
    const auto counterBox = corners(counter);
    const auto routeBar = corners(counter->GetChild(1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(Vector3::Distance(overlay[i], screen[i]), 0.5f) << "corner " << i;
        EXPECT_LT(Vector3::Distance(routeBar[i], counterBox[i]), 0.5f) << "corner " << i;
    }

    // Spawn points: a few hundred below the zombie parent, on the road and beside it.
    auto* parent = Find<ZombieParent>();
    ASSERT_NE(parent, nullptr);
    EXPECT_GT(parent->transform()->childCount(), 300);
    EXPECT_LT(parent->transform()->childCount(), 1000) << "fewer than the pool holds";
    int onRoad = 0;
    EXPECT_GT(parent->chasingDistance, 0);
    for (int i = 0; i < parent->transform()->childCount(); ++i) {
        auto* point = parent->transform()->GetChild(i)->gameObject()->GetComponent<ZombieSpawnPoint>();
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->player.get(), vehicle->transform());
        EXPECT_EQ(point->spline.get(), road);
        EXPECT_FLOAT_EQ(point->spawnPosition.y, 0.5f);
        const Vector3 centre = road->EvaluatePosition(road->Project(point->spawnPosition));
        const float side =
            Vector3::Distance({centre.x, 0, centre.z}, {point->spawnPosition.x, 0, point->spawnPosition.z});
        EXPECT_LT(side, 15.0f);
        onRoad += side < 6.0f;
    }
    EXPECT_GT(onRoad, parent->transform()->childCount() / 4);
    EXPECT_NE(Find<engine::NavMeshSurface>()->navMeshData(), nullptr);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, StandingStillForSecondsSpawnsTheNearZombiesAndEndsNothing) {
    ASSERT_TRUE(StartLevel());
    Frames(300);
    EXPECT_GT(ActiveZombies(), 10);
    auto* recorder = Find<RunRecorder>();
    EXPECT_EQ(recorder->outOfGas, 0);
    EXPECT_TRUE(recorder->levelEnds.empty());
    // The route counter has both projectors and shows no progress yet; the gauge has burnt a little.
    Transform* counter = Find<TargetCounter>()->transform();
    EXPECT_LT(counter->GetChild(1)->gameObject()->GetComponent<engine::PercentProgressBar>()->value(), 0.01f);
    Transform* gauge = Find<GasBar>()->transform();
    const float gas = gauge->GetChild(1)->gameObject()->GetComponent<engine::PercentProgressBar>()->value();
    EXPECT_LT(gas, 1.0f);
    EXPECT_GT(gas, 0.9f);

    // A zombie with nobody close ahead is not blocked, also not by its own hit shape.
    std::vector<ZombieController*> active;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool)
        if (z->gameObject()->activeSelf()) active.push_back(z);
    int lone = 0;
    for (ZombieController* z : active) {
        bool crowded = false;
        for (ZombieController* other : active)
            crowded |= other != z &&
                       Vector3::Distance(other->transform()->position(), z->transform()->position()) < 4.0f;
        if (crowded) continue;
        ++lone;
        EXPECT_FALSE(z->zombieTargeting->IsBlocked()) << z->gameObject()->name();
    }
    EXPECT_GT(lone, 0);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

/// Holds the stick forward and steers towards the road a little ahead, for `frames` frames.
void DriveAlongTheRoad(engine::Joystick* joystick, engine::SplineComputer* road, Transform* vehicle,
                       int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        engine::SplineSample s;
        road->Project(vehicle->position(), s);
        const Vector3 ahead = road->EvaluatePosition(std::min(1.0, s.percent + 0.01)) - vehicle->position();
        const float side =
            Vector3::Dot(Vector3::Cross(vehicle->forward(), ahead.normalized()), Vector3::up());
        joystick->SetInput({engine::Mathf::Clamp(side * 3.0f, -1.0f, 1.0f), 1.0f});
        testing_support::StepFrames(1);
    }
}

TEST_F(LevelOneTest, AVehicleDrivenOffTheRoadStaysInsideTheWalledGround) {
    ASSERT_TRUE(StartLevel());
    auto* car = Find<Torvik::ArcadeVehicleController>();
    auto* joystick = Find<engine::Joystick>();
    const engine::Bounds ground = Root("Ground")->GetComponent<engine::MeshRenderer>()->bounds();
    // Turn off the road, then drive straight at the side wall for half a minute.
    float lowest = 10.0f;
    bool inside = true;
    for (int frame = 0; frame < 1900; ++frame) {
        joystick->SetInput(frame < 50 ? engine::Vector2{1.0f, 1.0f} : engine::Vector2{0.0f, 1.0f});
        Frames(1);
        const Vector3 p = car->rb->position();
        lowest = std::min(lowest, p.y);
        inside &=
            p.x > ground.min().x && p.x < ground.max().x && p.z > ground.min().z && p.z < ground.max().z;
    }
    EXPECT_TRUE(inside);
    EXPECT_GT(lowest, 0.5f) << "the sphere never sank through the ground";
    EXPECT_GT(car->rb->position().y, 0.5f);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, ReloadingTheLevelGrowsNeitherThePhysicsWorldNorTheNavMeshes) {
    ASSERT_TRUE(StartLevel());
    auto reload = [&] {
        Managers::EventManager::Instance()->NextLevelReset();
        ZombiePool::Instance()->ReturnAllZombiesToPool();
        engine::SceneManager::LoadScene(content::kLevelOneBuildIndex);
        Frames(3);
    };
    reload();
    const engine::PhysicsCounts first = engine::Physics::Counts();
    const std::shared_ptr<const engine::NavMeshData> navMesh = Find<engine::NavMeshSurface>()->navMeshData();
    ASSERT_NE(navMesh, nullptr);
    const long holders = navMesh.use_count();
    for (int i = 0; i < 10; ++i) reload();
    const engine::PhysicsCounts last = engine::Physics::Counts();
    EXPECT_EQ(last.colliders, first.colliders);
    EXPECT_EQ(last.bodies, first.bodies);
    EXPECT_EQ(last.meshShapes, first.meshShapes);
    EXPECT_EQ(first.meshShapes, 1) << "the ground's mesh, not one per load";
    EXPECT_EQ(Find<engine::NavMeshSurface>()->navMeshData(), navMesh) << "built once, kept across reloads";
    EXPECT_EQ(navMesh.use_count(), holders) << "nothing collects old loads' references";
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, DrivingAheadCoversRouteAndTheCameraComesAlong) {
    ASSERT_TRUE(StartLevel());
    auto* car = Find<Torvik::ArcadeVehicleController>();
    auto* road = Find<engine::SplineComputer>();
    Transform* vehicle = Find<PlayerVehicleController>()->transform();
    const double startFraction = road->Project(vehicle->position());
    DriveAlongTheRoad(Find<engine::Joystick>(), road, vehicle, 1200);
    const double endFraction = road->Project(vehicle->position());
    EXPECT_GT(endFraction - startFraction, 0.15) << "the vehicle drove " << (endFraction - startFraction);
    EXPECT_GT(car->MaxSpeed, 0.0f);
    Transform* counter = Find<TargetCounter>()->transform();
    EXPECT_GT(counter->GetChild(1)->gameObject()->GetComponent<engine::PercentProgressBar>()->value(), 0.1f);
    const Vector3 toCamera = engine::Camera::main()->transform()->position() - vehicle->position();
    EXPECT_GT(toCamera.y, 3.0f);
    EXPECT_LT(Vector3::Dot(toCamera, vehicle->forward()), -5.0f);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, ZombiesStandingOnTheRoadAheadAreRunOver) {
    ASSERT_TRUE(StartLevel());
    Frames(10);
    auto* road = Find<engine::SplineComputer>();
    Transform* vehicle = Find<PlayerVehicleController>()->transform();
    const float length = road->CalculateLength();
    const double start = road->Project(vehicle->position());
    int placed = 0;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool) {
        if (!z->gameObject()->activeSelf() || placed == 3) continue;
        const Vector3 p = road->EvaluatePosition(start + (40.0 + 15.0 * placed) / length);
        z->transform()->set_position(p);
        z->zombieNavigation->agent->Warp(p);
        ++placed;
    }
    ASSERT_EQ(placed, 3);
    DriveAlongTheRoad(Find<engine::Joystick>(), road, vehicle, 300);
    EXPECT_GE(LevelStats::DeadZombieCount(), 2);
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, ReachingTheGateWinsTheRunOnce) {
    ASSERT_TRUE(StartLevel());
    Frames(30);  // both projectors announced, the route counter checking
    auto* road = Find<engine::SplineComputer>();
    auto* car = Find<Torvik::ArcadeVehicleController>();
    car->rb->set_position(road->EvaluatePosition(0.995) + Vector3::up() * 1.1f);
    car->rb->set_velocity({});
    Frames(30);
    auto* recorder = Find<RunRecorder>();
    EXPECT_EQ(recorder->levelEnds, std::vector<bool>{true});
    EXPECT_EQ(LevelStats::DistanceTraveled(), 2000);
    EXPECT_EQ(
        Find<TargetCounter>()->transform()->GetChild(3)->gameObject()->GetComponent<engine::Text>()->text,
        "100%");
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

TEST_F(LevelOneTest, RagdollDeathsCarryTheVisiblePartsWithTheBones) {
    ASSERT_TRUE(StartLevel());
    Frames(30);
    struct Watched {
        ZombieController* zombie;
        Transform* torso;
        Vector3 before;
    };
    std::vector<Watched> watched;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool) {
        if (!z->gameObject()->activeSelf()) continue;
        z->GetCrushed();
        if (!z->isRagdoll) continue;
        Transform* torso = z->transform()->GetChild(0)->GetChild(0);
        watched.push_back({z, torso, torso->position()});
        if (watched.size() == 5) break;
    }
    ASSERT_FALSE(watched.empty());
    Frames(60);  // thrown and fallen, not yet hidden (2 s)
    for (const Watched& w : watched) {
        Transform* spine = w.zombie->transform()->GetChild(0)->Find("Hips")->Find("Spine");
        ASSERT_NE(spine, nullptr);
        EXPECT_GT(Vector3::Distance(w.torso->position(), w.before), 0.5f)
            << "the torso stayed where it stood";
        EXPECT_LT(Vector3::Distance(w.torso->position(), spine->position()), 0.5f)
            << "the torso left its bone";
    }
    EXPECT_EQ(errors.lines(), std::vector<std::string>{});
}

}  // namespace
