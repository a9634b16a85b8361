#include "content/Level.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Arsenal.h"
#include "content/Audio.h"
#include "content/EndScreens.h"
#include "content/FollowCamera.h"
#include "content/Hud.h"
#include "content/HudCounters.h"
#include "content/Layers.h"
#include "content/RoadGeometry.h"
#include "content/RunOverlays.h"
#include "content/SpawnLayout.h"
#include "content/VehicleTemplate.h"
#include "core/MusicController.h"
#include "platform/core/Random.h"
#include "platform/motion/Tween.h"
#include "platform/navigation/build/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "services/AnalyticsTracking.h"
#include "vehicle/Destination.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombieSpawnPoint.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// ---- Tuning every level shares, in one place (each level's own is in its LevelTuning) ----
constexpr float kRoadHalfWidth = 6.0f;       // world units either side of the centre line
constexpr float kRoadHeight = 0.02f;         // above the ground, so the road draws on top
constexpr float kWalkableHalfWidth = 45.0f;  // where zombies walk: the nav mesh either side of the road
constexpr float kGroundMargin = 150.0f;      // drivable ground past the road on every side and past its end
constexpr float kGroundCell = 40.0f;         // the ground is a grid of cells this size (one plane, no steps)
constexpr float kWallHeight = 4.0f;          // the barrier around the ground's edge
constexpr float kWallThickness = 2.0f;
constexpr float kFallLimit = -30.0f;     // a body that still falls this far below the ground stops
constexpr int kRibbonRows = 401;         // cross-sections of the road and ground meshes
constexpr double kStartFraction = 0.01;  // the vehicle's start on the road
constexpr double kDestinationFraction = 0.985;
constexpr float kDestinationHeight = 6.0f;  // size of the finish gate
constexpr float kDestinationWidth = 14.0f;
constexpr float kGatePostSize = 0.8f;
constexpr float kFinishLineDepth = 1.5f;    // the white line across the road under the gate
constexpr float kSpawnPointHeight = 0.5f;   // Place puts a point this far above the ground
constexpr float kCameraDistance = 13.0f;    // behind the vehicle
constexpr float kCameraHeight = 8.0f;       // above it
constexpr float kCameraLookAhead = 14.0f;   // aim point in front of it
constexpr float kCameraHeadingRate = 3.0f;  // share per second by which the view turns after the vehicle
constexpr int kTweensAtOnce = 256;          // room for every coin of the level in flight, two tweens each
constexpr float kCameraFieldOfView = 60.0f;
constexpr float kCameraFarClip = 400.0f;
constexpr float kNavVoxel = 0.35f;  // nav-mesh resolution, world units
constexpr float kNavAgentRadius = 0.4f;
constexpr float kNavAgentHeight = 1.8f;
const Color kRoadColor{0.25f, 0.25f, 0.27f, 1};
const Color kGateColor{0.95f, 0.85f, 0.2f, 1};
const Color kFinishColor{0.95f, 0.95f, 0.95f, 1};
const Color kWallColor{0.55f, 0.52f, 0.48f, 1};
const Color kSunColor{1.0f, 0.96f, 0.88f, 1};

GameObject* Drawn(const char* name, std::shared_ptr<engine::Mesh> mesh, Color color,
                  engine::Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::MeshFilter>()->mesh = mesh;
    go->AddComponent<engine::MeshRenderer>()->sharedMaterial =
        std::make_shared<engine::Material>(name, color);
    return go;
}

/// The road's extent on the ground plane, sampled along the spline.
engine::Bounds RoadBounds(const engine::SplineComputer& road) {
    engine::Bounds b{road.EvaluatePosition(0.0), Vector3::zero()};
    for (int i = 1; i <= 200; ++i) b.Encapsulate(road.EvaluatePosition(i / 200.0));
    return b;
}

/// One flat plane under everything the vehicle can reach, walled in: its triangles meet edge to edge, so
/// nothing kicks the driven sphere, and no vehicle leaves the world. The road is drawn on it; zombies walk
/// on a band either side of the road.
void Ground(const engine::SplineComputer& road, Color groundColor) {
    const engine::Bounds b = RoadBounds(road);
    const float width = b.size().x + 2.0f * kGroundMargin, depth = b.size().z + 2.0f * kGroundMargin;
    const auto cells = [](float length) {
        return std::max(1, static_cast<int>(std::ceil(length / kGroundCell)));
    };
    GameObject* ground =
        Drawn("Ground", engine::Mesh::Plane(width, depth, cells(width), cells(depth)), groundColor);
    ground->layer = Layers::kGround;
    ground->transform()->set_position({b.center.x, 0.0f, b.center.z});
    ground->AddComponent<engine::MeshCollider>()->set_sharedMesh(
        ground->GetComponent<engine::MeshFilter>()->mesh);

    Drawn("Road", RibbonMesh(road, kRoadHalfWidth, kRoadHeight, kRibbonRows), kRoadColor);
    auto* walkable = GameObject::Create("Walkable");
    walkable->AddComponent<engine::MeshFilter>()->mesh =
        RibbonMesh(road, kWalkableHalfWidth, 0.0f, kRibbonRows);
    walkable->AddComponent<engine::NavMeshSource>();

    auto wall = [&](const char* name, Vector3 centre, Vector3 size) {
        GameObject* w = Drawn(name, engine::Mesh::Box(size), kWallColor);
        w->layer = Layers::kWall;
        w->transform()->set_position(centre);
        w->AddComponent<engine::BoxCollider>()->set_size(size);
    };
    const float h = kWallHeight * 0.5f, t = kWallThickness * 0.5f;
    const float x0 = b.center.x - width * 0.5f, x1 = b.center.x + width * 0.5f;
    const float z0 = b.center.z - depth * 0.5f, z1 = b.center.z + depth * 0.5f;
    wall("WallLeft", {x0 - t, h, b.center.z}, {kWallThickness, kWallHeight, depth + 2 * kWallThickness});
    wall("WallRight", {x1 + t, h, b.center.z}, {kWallThickness, kWallHeight, depth + 2 * kWallThickness});
    wall("WallStart", {b.center.x, h, z0 - t}, {width, kWallHeight, kWallThickness});
    wall("WallEnd", {b.center.x, h, z1 + t}, {width, kWallHeight, kWallThickness});
    engine::Physics::set_fallLimit(kFallLimit);
}

/// The finish: two posts and a beam over the road, and a line across it, driven through.
GameObject* Gate(engine::SplineComputer* road) {
    const engine::SplineSample at = road->Evaluate(kDestinationFraction);
    auto* gate = GameObject::Create("Destination");
    gate->transform()->SetPositionAndRotation(at.position, engine::Quaternion::LookRotation(at.forward));
    auto* projector = gate->AddComponent<engine::SplineProjector>();
    projector->spline = road;
    gate->AddComponent<Destination>();
    const auto gold = [&](const char* name, Vector3 where, Vector3 size) {
        Drawn(name, engine::Mesh::Box(size), kGateColor, gate->transform())
            ->transform()
            ->set_localPosition(where);
    };
    const float side = kDestinationWidth * 0.5f;
    gold("Beam", {0, kDestinationHeight, 0}, {kDestinationWidth + kGatePostSize, 0.6f, 0.6f});
    gold("PostLeft", {-side, kDestinationHeight * 0.5f, 0},
         {kGatePostSize, kDestinationHeight, kGatePostSize});
    gold("PostRight", {side, kDestinationHeight * 0.5f, 0},
         {kGatePostSize, kDestinationHeight, kGatePostSize});
    Drawn("FinishLine", engine::Mesh::Box({kRoadHalfWidth * 2.0f, 0.01f, kFinishLineDepth}), kFinishColor,
          gate->transform())
        ->transform()
        ->set_localPosition({0, kRoadHeight + 0.01f, 0});
    return gate;
}

void SpawnPoints(const LevelTuning& level, engine::SplineComputer* road, engine::Transform* vehicle) {
    auto* parentObject = GameObject::Create("ZombieParent");
    auto* zombieParent = parentObject->AddComponent<ZombieParent>();
    zombieParent->chasingDistance = level.chasingDistance;
    zombieParent->damageGivenRange = level.damageGiven;
    zombieParent->vehicleDamageTakenRange = level.vehicleDamageTaken;
    engine::Rng yaw(level.spawnYawSeed);
    int n = 0;
    for (Vector3 ground : LayOutSpawnPositions(*road, level.spawns)) {
        auto* go = GameObject::Create("SpawnPoint" + std::to_string(n++), parentObject->transform());
        // As Place leaves a point: half a unit above the ground, turned to a random heading.
        const Vector3 p = ground + Vector3::up() * kSpawnPointHeight;
        go->transform()->SetPositionAndRotation(
            p, engine::Quaternion::Euler(0, 360.0f * yaw.NextFloatInclusive(), 0));
        auto* point = go->AddComponent<ZombieSpawnPoint>();
        point->SetAttributes(vehicle, road);
        point->spawnPosition = p;
    }
}

}  // namespace

void BuildLevel(const LevelTuning& level) {
    Layers::Define();

    auto* sun = GameObject::Create("Sun");
    sun->transform()->set_rotation(engine::Quaternion::Euler(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = kSunColor;
    light->shadows = engine::LightShadows::Soft;

    auto* roadObject = GameObject::Create("RoadSpline");
    auto* road = roadObject->AddComponent<engine::SplineComputer>();
    road->SetPoints(EvenlySpacedPoints(level.road, level.roadControlPoints));

    Ground(*road, level.groundColor);
    auto* surface = GameObject::Create("NavMesh")->AddComponent<engine::NavMeshSurface>();
    surface->settings.voxelSize = kNavVoxel;
    surface->settings.agentRadius = kNavAgentRadius;
    surface->settings.agentHeight = kNavAgentHeight;

    // Headless nothing is registered to loop; a controller there would only log the missing clips.
    if (HasLevelLoops()) GameObject::Create("Music")->AddComponent<MusicController>();

    Hud hud = BuildHud(/*tutorialLevel=*/false);
    BuildHudCounters(hud.canvas->transform());
    BuildRunOverlays(hud.canvas->transform(), FrameRateAskedFor());
    BuildEndScreens(hud.canvas->transform());
    GameObject::Create("AnalyticsTracking")->AddComponent<AnalyticsTracking>();
    const engine::SplineSample start = road->Evaluate(kStartFraction);
    Vehicle vehicle = BuildVehicle(start.position, start.forward, road, hud.joystick);
    Gate(road);
    BuildArsenalPools();
    PlaceCoinSources(*road);
    // Every coin flies by two tweens: their driver and its list are ready before the first crate bursts.
    engine::Tween::Prepare(kTweensAtOnce);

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
    SpawnPoints(level, road, vehicle.body->transform());
}

}  // namespace content
