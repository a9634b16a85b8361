#include "content/LevelOne.h"

#include <cmath>
#include <memory>

#include "content/Arsenal.h"
#include "content/Audio.h"
#include "content/FollowCamera.h"
#include "content/Hud.h"
#include "content/Layers.h"
#include "content/RoadGeometry.h"
#include "content/SpawnLayout.h"
#include "content/VehicleTemplate.h"
#include "core/MusicController.h"
#include "platform/core/Random.h"
#include "platform/navigation/build/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "vehicle/Destination.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombieSpawnPoint.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// ---- Tuning of level 1, in one place ----
constexpr float kRoadRun = 1960.0f;          // world units the road advances along +z
constexpr float kRoadSway = 50.0f;           // side-to-side reach of the curves, world units
constexpr float kRoadWaves = 1.5f;           // full left-right swings over the road
constexpr int kRoadControlPoints = 41;       // evenly spaced, about 50 units apart
constexpr float kRoadHalfWidth = 6.0f;       // world units either side of the centre line
constexpr float kRoadHeight = 0.02f;         // above the ground, so the road draws on top
constexpr float kGroundHalfWidth = 45.0f;    // walkable, drivable ground either side of the road
constexpr int kRibbonRows = 401;             // cross-sections of the road and ground meshes
constexpr double kStartFraction = 0.01;      // the vehicle's start on the road
constexpr double kDestinationFraction = 0.985;
constexpr float kDestinationHeight = 6.0f;   // size of the finish gate
constexpr float kDestinationWidth = 14.0f;
constexpr int kChasingDistance = 60;                           // zombies closer than this chase, world units
constexpr ZombieParent::IntRange kDamageGiven{2, 6};           // per zombie strike on the vehicle
constexpr ZombieParent::IntRange kVehicleDamageTaken{1, 3};    // per zombie run over
constexpr float kSpawnPointHeight = 0.5f;                      // Place puts a point this far above the ground
const SpawnLayout kSpawns{
    /*minPerGroup=*/1, /*maxPerGroup=*/6, /*startGap=*/80.0f, /*endGap=*/30.0f, /*spawnGap=*/14.0f,
    /*minSide=*/7.0f, /*maxSide=*/15.0f, /*groundHeight=*/0.0f, /*seed=*/11};
constexpr std::uint64_t kSpawnYawSeed = 12;    // the points' random yaw, fixed like the rest of the layout
constexpr float kCameraDistance = 13.0f;       // behind the vehicle
constexpr float kCameraHeight = 8.0f;          // above it
constexpr float kCameraLookAhead = 14.0f;      // aim point in front of it
constexpr float kCameraHeadingRate = 3.0f;     // share per second by which the view turns after the vehicle
constexpr float kCameraFieldOfView = 60.0f;
constexpr float kCameraFarClip = 400.0f;
constexpr float kNavVoxel = 0.35f;             // nav-mesh resolution, world units
constexpr float kNavAgentRadius = 0.4f;
constexpr float kNavAgentHeight = 1.8f;
const Color kGroundColor{0.35f, 0.45f, 0.25f, 1};
const Color kRoadColor{0.25f, 0.25f, 0.27f, 1};
const Color kGateColor{0.95f, 0.85f, 0.2f, 1};
const Color kSunColor{1.0f, 0.96f, 0.88f, 1};

Vector3 RoadCurve(float s) {
    return {kRoadSway * std::sin(2.0f * engine::Mathf::PI * kRoadWaves * s), 0.0f, kRoadRun * s};
}

/// Drawn, solid and walkable: the ground and the road.
GameObject* Surface(const char* name, std::shared_ptr<engine::Mesh> mesh, Color color) {
    auto* go = GameObject::Create(name);
    go->layer = Layers::kGround;
    go->AddComponent<engine::MeshFilter>()->mesh = mesh;
    go->AddComponent<engine::MeshRenderer>()->sharedMaterial = std::make_shared<engine::Material>(name, color);
    go->AddComponent<engine::MeshCollider>()->set_sharedMesh(mesh);
    go->AddComponent<engine::NavMeshSource>();
    return go;
}

GameObject* Gate(engine::SplineComputer* road) {
    const engine::SplineSample at = road->Evaluate(kDestinationFraction);
    auto* gate = GameObject::Create("Destination");
    gate->transform()->SetPositionAndRotation(at.position, engine::Quaternion::LookRotation(at.forward));
    auto* projector = gate->AddComponent<engine::SplineProjector>();
    projector->spline = road;
    gate->AddComponent<Destination>();
    auto* beam = GameObject::Create("Beam", gate->transform());
    beam->transform()->set_localPosition({0, kDestinationHeight, 0});
    beam->AddComponent<engine::MeshFilter>()->mesh = engine::Mesh::Box({kDestinationWidth, 0.6f, 0.6f});
    beam->AddComponent<engine::MeshRenderer>()->sharedMaterial = std::make_shared<engine::Material>("Gate", kGateColor);
    return gate;
}

void SpawnPoints(engine::SplineComputer* road, engine::Transform* vehicle) {
    auto* parentObject = GameObject::Create("ZombieParent");
    auto* zombieParent = parentObject->AddComponent<ZombieParent>();
    zombieParent->chasingDistance = kChasingDistance;
    zombieParent->damageGivenRange = kDamageGiven;
    zombieParent->vehicleDamageTakenRange = kVehicleDamageTaken;
    engine::Rng yaw(kSpawnYawSeed);
    int n = 0;
    for (Vector3 ground : LayOutSpawnPositions(*road, kSpawns)) {
        auto* go = GameObject::Create("SpawnPoint" + std::to_string(n++), parentObject->transform());
        // As Place leaves a point: half a unit above the ground, turned to a random heading.
        const Vector3 p = ground + Vector3::up() * kSpawnPointHeight;
        go->transform()->SetPositionAndRotation(p, engine::Quaternion::Euler(0, 360.0f * yaw.NextFloatInclusive(), 0));
        auto* point = go->AddComponent<ZombieSpawnPoint>();
        point->SetAttributes(vehicle, road);
        point->spawnPosition = p;
    }
}

}  // namespace

void BuildLevelOne(engine::Scene&) {
    Layers::Define();

    auto* sun = GameObject::Create("Sun");
    sun->transform()->set_rotation(engine::Quaternion::Euler(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = kSunColor;
    light->shadows = engine::LightShadows::Soft;

    auto* roadObject = GameObject::Create("RoadSpline");
    auto* road = roadObject->AddComponent<engine::SplineComputer>();
    road->SetPoints(EvenlySpacedPoints(RoadCurve, kRoadControlPoints));

    Surface("Ground", RibbonMesh(*road, kGroundHalfWidth, 0.0f, kRibbonRows), kGroundColor);
    Surface("Road", RibbonMesh(*road, kRoadHalfWidth, kRoadHeight, kRibbonRows), kRoadColor);
    auto* surface = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    surface->settings.voxelSize = kNavVoxel;
    surface->settings.agentRadius = kNavAgentRadius;
    surface->settings.agentHeight = kNavAgentHeight;

    // Headless nothing is registered to loop; a controller there would only log the missing clips.
    if (HasLevelLoops()) GameObject::Create("Music")->AddComponent<MusicController>();

    Hud hud = BuildHud(/*tutorialLevel=*/false);
    const engine::SplineSample start = road->Evaluate(kStartFraction);
    Vehicle vehicle = BuildVehicle(start.position + Vector3::up() * kRoadHeight, start.forward, road, hud.joystick);
    Gate(road);
    BuildArsenalPools();
    PlaceCoinSources(*road);

    auto* cameraObject = GameObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->farClipPlane = kCameraFarClip;
    auto* follow = cameraObject->AddComponent<FollowCamera>();
    follow->target = vehicle.body->transform();
    follow->distance = kCameraDistance;
    follow->height = kCameraHeight;
    follow->lookAhead = kCameraLookAhead;
    follow->headingLerpRate = kCameraHeadingRate;
    follow->Snap();

    // Last, so that everything the spawn points and zombies look up has started before them.
    SpawnPoints(road, vehicle.body->transform());
}

}  // namespace content
