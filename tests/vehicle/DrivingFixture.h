#pragma once
// A vehicle on a flat road: the driven sphere, a body that rides on it, wheels, body mesh, sounds, the skid
// object and the joystick, with the top speed and acceleration stats of a fresh save.

#include <vector>

#include "core/EventManager.h"
#include "economy/PlayerStatManager.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Joystick.h"
#include "tests/support/EngineTest.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/InputManager_Torvik.h"
#include "vehicle/SkidMarks.h"

namespace driving_test {

using namespace engine;
using Torvik::ArcadeVehicleController;

inline constexpr int kGroundLayer = 8;
inline constexpr int kSphereLayer = 9;
inline constexpr int kBodyLayer = 10;
inline constexpr float kStep = 0.02f;

struct Spend {
    float gas;
    Vector3 sphereVelocity;  // as the drive left it
    Vector3 carVelocity;
    float friction;
    bool hitGround;
};

/// How the vehicle is built.
struct Options {
    int topSpeed = 30;
    int acceleration = 10;
    ArcadeVehicleController::MovementMode mode = ArcadeVehicleController::MovementMode::Velocity;
    ArcadeVehicleController::groundCheck check = ArcadeVehicleController::groundCheck::rayCast;
    bool kartLike = false;
    bool airControl = false;
    float sphereHeight = 0.5f;  // resting on the road
};

class DrivingTest : public testing_support::EngineTest {
public:
    void SpendGas(float gas) {
        spends.push_back({gas, car->rb->velocity(), car->carVelocity,
                          car->frictionMaterial ? car->frictionMaterial->dynamicFriction : -1.0f,
                          car->hit.collider != nullptr});
    }

protected:
    void SetUp() override {
        EngineTest::SetUp();
        Storage::Close();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Storage::Close();
    }

    /// Builds the scene and runs one frame without a physics step, so that every Start has run.
    void Build(const Options& o = {}) {
        front.clear();
        rear.clear();
        spends.clear();
        auto* stats = GameObject::Create("PlayerStatManager");
        stats->SetActive(false);
        auto* manager = stats->AddComponent<PlayerStatManager>();
        manager->statValues.push_back({StatType::TopSpeed, {o.topSpeed}, 0});
        manager->statValues.push_back({StatType::Acceleration, {o.acceleration}, 0});
        stats->SetActive(true);
        Managers::EventManager::Instance()->OnSpendGas.Subscribe<&DrivingTest::SpendGas>(this);

        auto* road = GameObject::Create("Road");
        road->layer = kGroundLayer;
        road->AddComponent<MeshCollider>()->set_sharedMesh(Mesh::Plane(200, 2000, 4, 40));
        for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(kBodyLayer, layer);

        root = GameObject::Create("Vehicle");
        root->SetActive(false);
        car = root->AddComponent<ArcadeVehicleController>();
        input = root->AddComponent<Torvik::InputManager_Torvik>();

        auto* sphereObject = GameObject::Create("Sphere", root->transform());
        sphereObject->layer = kSphereLayer;
        sphereObject->transform()->set_position({0, o.sphereHeight, 0});
        sphereObject->AddComponent<SphereCollider>()->set_radius(0.5f);
        sphere = sphereObject->AddComponent<Rigidbody>();

        auto* bodyObject = GameObject::Create("Body", root->transform());
        bodyObject->layer = kBodyLayer;
        bodyObject->transform()->set_position({0, o.sphereHeight, 0});
        bodyObject->AddComponent<SphereCollider>()->set_radius(0.5f);
        body = bodyObject->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        body->set_angularDrag(20);  // heavy, so that steering settles on a turn rate
        body->set_inertiaTensor({1, 1, 1});

        yaw = GameObject::Create("BodyYaw", bodyObject->transform())->transform();
        bodyMesh = GameObject::Create("BodyMesh", yaw)->transform();
        for (const char* name : {"FrontLeft", "FrontRight"}) {
            Transform* pivot = GameObject::Create(name, bodyObject->transform())->transform();
            GameObject::Create("Mesh", pivot);
            car->FrontWheels[front.size()] = pivot;
            front.push_back(pivot);
        }
        for (const char* name : {"RearLeft", "RearRight", "RearSpare"}) {
            Transform* w = GameObject::Create(name, bodyObject->transform())->transform();
            if (rear.size() < 2) car->RearWheels[rear.size()] = w;
            rear.push_back(w);
        }
        engineSound = GameObject::Create("Engine", root->transform())->AddComponent<AudioSource>();
        skidSound = GameObject::Create("SkidSound", root->transform())->AddComponent<AudioSource>();

        auto* skidObject = GameObject::Create("Skid", root->transform());
        trail = skidObject->AddComponent<TrailRenderer>();
        smoke = skidObject->AddComponent<ParticleSystem>();
        smoke->main.playOnAwake = false;
        skid = skidObject->AddComponent<Torvik::SkidMarks>();
        skid->carController = car;

        joystick = GameObject::Create("Joystick")->AddComponent<Joystick>();
        input->arcadeVehicleController = car;
        input->joystick = joystick;

        car->movementMode = o.mode;
        car->GroundCheck = o.check;
        car->drivableSurface = 1 << kGroundLayer;
        car->turn = 0.5f;
        car->kartLike = o.kartLike;
        car->AirControl = o.airControl;
        car->rb = sphere;
        car->carBody = body;
        car->frictionCurve = AnimationCurve::Linear(0, 1, 1, 0);
        car->turnCurve = AnimationCurve::Linear(0, 1, 1, 0.5f);
        car->frictionMaterial = std::make_shared<PhysicMaterial>();
        car->frictionMaterial->dynamicFriction = 0.42f;
        car->BodyMesh = bodyMesh;
        car->BodyTilt = 4;
        car->engineSound = engineSound;
        car->minPitch = 0.5f;
        car->MaxPitch = 2.5f;
        car->SkidSound = skidSound;
        car->skidWidth = 0.3f;
        root->SetActive(true);

        // The body rides on the sphere, as the scene's coupling does; after the simulation, not before it.
        Runtime::Current().AddHook(
            Stage::PhysicsStep,
            [this] {
                body->set_position(sphere->position());
                body->set_velocity(sphere->velocity());
            },
            HookOrder::kAfterEngine);
        Frames(1, 0.0f);
    }

    /// One physics step with the inputs the vehicle has (no frame update).
    void Step(int n = 1) { PhysicsSteps(n); }
    /// Sets both bodies moving with world velocity v.
    void Moving(Vector3 v) {
        sphere->set_velocity(v);
        body->set_velocity(v);
    }

    GameObject* root = nullptr;
    ArcadeVehicleController* car = nullptr;
    Torvik::InputManager_Torvik* input = nullptr;
    Torvik::SkidMarks* skid = nullptr;
    Rigidbody* sphere = nullptr;
    Rigidbody* body = nullptr;
    Transform* yaw = nullptr;
    Transform* bodyMesh = nullptr;
    std::vector<Transform*> front, rear;
    AudioSource* engineSound = nullptr;
    AudioSource* skidSound = nullptr;
    TrailRenderer* trail = nullptr;
    ParticleSystem* smoke = nullptr;
    Joystick* joystick = nullptr;
    std::vector<Spend> spends;
};

}  // namespace driving_test
