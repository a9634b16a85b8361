#include "content/VehicleTemplate.h"

#include <memory>

#include "content/Attachments.h"
#include "content/Audio.h"
#include "content/DetectorLead.h"
#include "content/Layers.h"
#include "content/Shapes.h"
#include "content/UiBuild.h"
#include "content/VehicleBodyFollower.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ChildPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/Widgets.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/ArcadeVehicleLayout.h"
#include "vehicle/InputManager_Torvik.h"
#include "vehicle/PlayerCrushHandler.h"
#include "vehicle/PlayerDetector.h"
#include "vehicle/PlayerGas.h"
#include "vehicle/PlayerHealth.h"
#include "vehicle/PlayerHealthBar.h"
#include "vehicle/PlayerHealthBarLayout.h"
#include "vehicle/PlayerVehicleController.h"
#include "vehicle/SkidMarks.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// ---- Tuning of the vehicle, in one place ----
constexpr float kSphereRadius = 1.0f;  // the driven sphere, world units
constexpr float kSphereMass = 100.0f;  // kg
constexpr float kSphereAngularDrag = 0.5f;
constexpr float kBodyMass = 100.0f;             // kg of the body that steering torque turns
constexpr float kBodyAngularDrag = 4.0f;        // settles the yaw once the wheel is let go
constexpr Vector3 kBodySize{2.2f, 1.2f, 4.4f};  // the body's box, world units
constexpr Vector3 kBodyOffset{0, 0.1f, 0};      // body centre from the sphere's centre
constexpr float kTurn = 5.0f;                   // steering torque scale
constexpr float kGravity = 7.0f;                // extra pull while airborne
constexpr float kDownforce = 5.0f;              // per kg of the sphere while grounded
constexpr float kBaseGasConsumption = 0.02f;    // gas per grounded physics step at standstill
constexpr float kExtraGasConsumption = 0.08f;   // extra gas per grounded step at top speed
constexpr float kBodyTilt = 4.0f;               // degrees of roll per unit of steering
constexpr float kMinPitch = 0.6f;               // engine pitch at standstill
constexpr float kMaxPitch = 1.6f;               // at top speed
constexpr float kSkidWidth = 0.3f;              // start width of the skid trails
constexpr float kSkidTrailSeconds = 1.5f;       // how long a skid mark stays
constexpr float kWheelRadius = 0.45f;
constexpr Vector3 kFrontWheel{1.0f, -0.45f, 1.4f};  // front-right wheel from the body's centre
constexpr Vector3 kRearWheel{1.0f, -0.45f, -1.4f};  // rear-right wheel
constexpr const char* kEngineClip = "EngineHum";    // looped engine hum, pitched with speed
constexpr const char* kSkidClip = "SkidHiss";       // looped hiss, unmuted while sliding
// Crushing: sweeps ahead and behind, every few hundredths of a second.
constexpr Vector3 kCrushBox{3.2f, 1.6f, 1.0f};
constexpr float kCrushInterval = 0.05f;
constexpr float kCrushFront = 2.8f;
constexpr float kCrushBack = 2.8f;
constexpr Vector3 kCrushOffset{0, 0.4f, 0};
// Attack detection: a flat box swept up through the zombies around the vehicle, which DetectorLead keeps
// where the vehicle will be when a strike lands (half a second of forward travel ahead).
constexpr Vector3 kDetectBox{7.0f, 0.5f, 10.0f};
constexpr float kDetectInterval = 0.1f;
constexpr float kDetectDistance = 3.0f;
constexpr Vector3 kDetectOffset{0, -1.2f, 0};
constexpr float kDetectLeadSeconds = 0.5f;
// Floating bars above the vehicle: a canvas in the world, laid out in hundredths of a unit.
constexpr Vector3 kBarsOffset{0, 3.5f, 0};  // clear of the joystick's knob at full throttle
constexpr float kBarsScale = 0.01f;         // world units per canvas unit
constexpr engine::Vector2 kBarsCanvasSize{300, 100};
constexpr engine::Vector2 kBarSize{280, 38};
constexpr float kBarSpacing = 46.0f;  // between the bars' centres, canvas units
constexpr int kBarFont = 32;
const Color kBarBackground{0, 0, 0, 0.55f};
const Color kBodyColor{0.8f, 0.2f, 0.15f, 1};
const Color kWheelColor{0.1f, 0.1f, 0.1f, 1};
const Color kHealthColor{0.2f, 0.8f, 0.25f, 1};
const Color kShieldColor{0.25f, 0.55f, 0.95f, 1};

struct Sphere {
    GameObject* object = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    std::shared_ptr<engine::PhysicMaterial> friction;
};

/// The driven sphere: it alone touches the ground.
Sphere BuildSphere(Transform* root, Vector3 centre) {
    Sphere sphere;
    sphere.object = Child("Sphere", root, centre);
    sphere.object->layer = Layers::kPlayerSphere;
    sphere.friction = std::make_shared<engine::PhysicMaterial>();
    sphere.friction->name = "VehicleFriction";
    auto* collider = sphere.object->AddComponent<engine::SphereCollider>();
    collider->set_radius(kSphereRadius);
    collider->set_sharedMaterial(sphere.friction);
    sphere.rigidbody = sphere.object->AddComponent<engine::Rigidbody>();
    sphere.rigidbody->set_mass(kSphereMass);
    sphere.rigidbody->set_angularDrag(kSphereAngularDrag);
    return sphere;
}

struct Body {
    GameObject* object = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
};

/// The body that rides on the sphere: everything else of the vehicle lives on it or below it.
Body BuildBody(Transform* root, Vector3 centre, Vector3 heading, engine::Rigidbody* sphere) {
    Body body;
    body.object = Child("Body", root, centre + kBodyOffset);
    body.object->transform()->set_rotation(engine::Quaternion::LookRotation(heading));
    body.object->layer = Layers::kPlayer;
    body.object->tag = "Player";
    auto* follower = body.object->AddComponent<VehicleBodyFollower>();  // first: it places the body each step
    follower->sphere = sphere;
    follower->offset = kBodyOffset;
    body.object->AddComponent<engine::BoxCollider>()->set_size(kBodySize);
    body.rigidbody = body.object->AddComponent<engine::Rigidbody>();
    body.rigidbody->set_mass(kBodyMass);
    body.rigidbody->set_useGravity(false);
    body.rigidbody->set_angularDrag(kBodyAngularDrag);
    body.rigidbody->set_constraints(engine::RigidbodyConstraints::FreezeRotationX |
                                    engine::RigidbodyConstraints::FreezeRotationZ);
    return body;
}

/// A yaw pivot holding the body mesh, which the driving model pitches and rolls; returns the mesh.
Transform* BuildBodyMesh(Transform* body) {
    GameObject* pivot = Child("BodyPivot", body);
    GameObject* mesh = Child("BodyMesh", pivot->transform());
    AddBox(mesh, kBodySize, kBodyColor);
    return mesh->transform();
}

struct Wheels {
    Transform *frontLeft = nullptr, *frontRight = nullptr, *rearLeft = nullptr, *rearRight = nullptr;
};

/// A front wheel steers and its mesh spins inside it; a rear wheel spins whole.
Wheels BuildWheels(Transform* body) {
    GameObject* wheels = Child("Wheels", body);
    auto wheel = [&](const char* name, Vector3 at, bool front) {
        GameObject* w = Child(name, wheels->transform(), at);
        GameObject* mesh =
            front ? engine::Placed(Child("Mesh", w->transform()), Torvik::ArcadeVehicleLayout::kWheelMesh)
                  : w;
        AddBox(mesh, {0.35f, kWheelRadius * 2, kWheelRadius * 2}, kWheelColor);
        return w->transform();
    };
    Wheels out;
    out.frontLeft = wheel("FrontLeft", {-kFrontWheel.x, kFrontWheel.y, kFrontWheel.z}, true);
    out.frontRight = wheel("FrontRight", kFrontWheel, true);
    out.rearLeft = wheel("RearLeft", {-kRearWheel.x, kRearWheel.y, kRearWheel.z}, false);
    out.rearRight = wheel("RearRight", kRearWheel, false);
    return out;
}

struct Sounds {
    engine::AudioSource* engine = nullptr;  // the hum, pitched with speed
    engine::AudioSource* skid = nullptr;    // unmuted while sliding
};

/// Clips exist only where a sound output registered them (the window); headless the sources stay silent.
Sounds BuildSounds(Transform* body) {
    Sounds sounds;
    sounds.engine = Child("EngineSound", body)->AddComponent<engine::AudioSource>();
    sounds.engine->clip = engine::AudioClip::Find(kEngineClip);
    sounds.engine->outputAudioMixerGroup = FindMixerGroup(kSfxGroup);  // so that muting sound silences it
    sounds.engine->loop = true;
    sounds.skid = Child("SkidSound", body)->AddComponent<engine::AudioSource>();
    sounds.skid->clip = engine::AudioClip::Find(kSkidClip);
    sounds.skid->outputAudioMixerGroup = FindMixerGroup(kSfxGroup);
    sounds.skid->loop = true;
    sounds.skid->mute = true;
    return sounds;
}

/// The driving model on the body, with everything it drives.
Torvik::ArcadeVehicleController* BuildController(GameObject* body, const Sphere& sphere,
                                                 engine::Rigidbody* bodyRb, Transform* bodyMesh,
                                                 const Wheels& wheels, const Sounds& sounds) {
    auto* car = body->AddComponent<Torvik::ArcadeVehicleController>();
    car->movementMode = Torvik::ArcadeVehicleController::MovementMode::Velocity;
    car->GroundCheck = Torvik::ArcadeVehicleController::groundCheck::rayCast;
    car->drivableSurface = Layers::Mask(Layers::kGround);
    car->baseGasConsumption = kBaseGasConsumption;
    car->additionalConsumptionFactor = kExtraGasConsumption;
    car->turn = kTurn;
    car->gravity = kGravity;
    car->downforce = kDownforce;
    car->rb = sphere.rigidbody;
    car->carBody = bodyRb;
    car->frictionCurve = engine::AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 1.0f);
    car->turnCurve = engine::AnimationCurve{{0.0f, 0.6f}, {0.3f, 1.0f}, {1.0f, 0.7f}};
    car->frictionMaterial = sphere.friction;
    car->BodyMesh = bodyMesh;
    car->FrontWheels = {wheels.frontLeft, wheels.frontRight};
    car->RearWheels = {wheels.rearLeft, wheels.rearRight};
    car->BodyTilt = kBodyTilt;
    car->engineSound = sounds.engine;
    car->minPitch = kMinPitch;
    car->MaxPitch = kMaxPitch;
    car->SkidSound = sounds.skid;
    car->skidWidth = kSkidWidth;
    return car;
}

GameObject* SkidTrail(const char* name, Transform* parent, Vector3 at, Torvik::ArcadeVehicleController* car) {
    GameObject* skid = Child(name, parent, at);
    auto* trail = skid->AddComponent<engine::TrailRenderer>();
    trail->time = kSkidTrailSeconds;
    trail->emitting = false;
    auto* smoke = skid->AddComponent<engine::ParticleSystem>();
    smoke->main.playOnAwake = false;
    skid->AddComponent<Torvik::SkidMarks>()->carController = car;
    return skid;
}

/// Skid marks with their smoke under both rear wheels.
void BuildSkidTrails(Transform* body, Torvik::ArcadeVehicleController* car) {
    SkidTrail("SkidLeft", body, {-kRearWheel.x, kRearWheel.y - kWheelRadius, kRearWheel.z}, car);
    SkidTrail("SkidRight", body, {kRearWheel.x, kRearWheel.y - kWheelRadius, kRearWheel.z}, car);
}

void BuildInput(GameObject* body, Torvik::ArcadeVehicleController* car, engine::Joystick* joystick) {
    auto* input = body->AddComponent<Torvik::InputManager_Torvik>();
    input->arcadeVehicleController = car;
    input->joystick = joystick;
}

/// The crush sweeps ahead and behind, and the attack sweep that DetectorLead keeps ahead of the vehicle.
void BuildSweeps(GameObject* body) {
    auto* crush = body->AddComponent<PlayerCrushHandler>();
    crush->boxSize = kCrushBox;
    crush->zombieLayer = Layers::Mask(Layers::kZombie);
    crush->checkInterval = kCrushInterval;
    crush->frontCheckDistance = kCrushFront;
    crush->backCheckDistance = kCrushBack;
    crush->offset = kCrushOffset;
    auto* detector = body->AddComponent<PlayerDetector>();
    detector->boxSize = kDetectBox;
    detector->zombieLayer = Layers::Mask(Layers::kZombie);
    detector->checkInterval = kDetectInterval;
    detector->checkDistance = kDetectDistance;
    detector->offset = kDetectOffset;
    auto* lead = body->AddComponent<DetectorLead>();
    lead->detector = detector;
    lead->restOffset = kDetectOffset;
    lead->leadSeconds = kDetectLeadSeconds;
}

/// A bar with its label where the health bar reads it.
GameObject* Bar(const char* name, Transform* parent, int index, float y, Color color) {
    engine::RectTransform* bar = engine::Placed(ui::Centered(name, parent, kBarSize, {0, y}), index);
    bar->gameObject()->AddComponent<engine::PercentProgressBar>()->set_value(1.0f);
    ui::AddImage(ui::Stretch("Background", bar->transform()), kBarBackground);
    engine::Image* fill = ui::AddImage(ui::Stretch("Fill", bar->transform()), color);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    ui::AddText(engine::Placed(ui::Stretch("Label", bar->transform()), PlayerHealthBarLayout::kLabel), "",
                kBarFont);
    return bar->gameObject();
}

/// Health and shield, with their bars on a canvas that faces the camera over the vehicle (turned by the
/// health bar itself).
void BuildHealth(GameObject* body) {
    GameObject* bars = Child("HealthBars", body->transform(), kBarsOffset);
    bars->AddComponent<engine::RectTransform>()->sizeDelta = kBarsCanvasSize;
    bars->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    bars->transform()->set_localScale({kBarsScale, kBarsScale, kBarsScale});
    Bar("HealthBar", bars->transform(), PlayerHealthBarLayout::kHealthBar, kBarSpacing * 0.5f, kHealthColor);
    Bar("ShieldBar", bars->transform(), PlayerHealthBarLayout::kShieldBar, -kBarSpacing * 0.5f, kShieldColor);
    bars->AddComponent<PlayerHealthBar>();
    body->AddComponent<PlayerHealth>()->isTutorial = false;
}

/// Armour, turrets and wheel sets; each wheel piece rides on the part of its wheel that spins.
void BuildAttachments(Transform* body, const Wheels& wheels) {
    constexpr int kSpins = Torvik::ArcadeVehicleLayout::kWheelMesh;
    MountAttachments({body,
                      {wheels.frontLeft->GetChild(kSpins), wheels.frontRight->GetChild(kSpins),
                       wheels.rearLeft, wheels.rearRight}});
}

}  // namespace

Vehicle BuildVehicle(Vector3 position, Vector3 heading, engine::SplineComputer* road,
                     engine::Joystick* joystick) {
    Vehicle v;
    v.root = GameObject::Create("Vehicle");
    const Vector3 centre = position + Vector3::up() * kSphereRadius;
    const Sphere sphere = BuildSphere(v.root->transform(), centre);
    v.sphere = sphere.object;
    const Body body = BuildBody(v.root->transform(), centre, heading, sphere.rigidbody);
    v.body = body.object;
    Transform* b = v.body->transform();
    Transform* bodyMesh = BuildBodyMesh(b);
    const Wheels wheels = BuildWheels(b);
    const Sounds sounds = BuildSounds(b);
    v.controller = BuildController(v.body, sphere, body.rigidbody, bodyMesh, wheels, sounds);
    BuildSkidTrails(b, v.controller);
    BuildInput(v.body, v.controller, joystick);
    BuildSweeps(v.body);
    BuildHealth(v.body);
    v.body->AddComponent<engine::SplineProjector>()->spline = road;
    v.body->AddComponent<PlayerVehicleController>();
    v.body->AddComponent<PlayerGas>();
    BuildAttachments(b, wheels);
    return v;
}

}  // namespace content
