#include "content/ZombieTemplates.h"

#include <string>

#include "content/Layers.h"
#include "content/RagdollSkin.h"
#include "content/Shapes.h"
#include "content/ZombieAvoidance.h"
#include "platform/core/ChildPath.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "zombies/ZombieAdjuster.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieDistanceCheck.h"
#include "zombies/ZombieHealth.h"
#include "zombies/ZombieLayout.h"
#include "zombies/ZombieNavigation.h"
#include "zombies/ZombiePartRandomizer.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieRagdoll.h"
#include "zombies/ZombieTargeting.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// ---- Tuning of the zombie templates and the pool, in one place (each kind's own values in KindData) ----
constexpr float kHulkSpeed = 7.0f;   // a hulk's agent speed, the same chasing or not
constexpr int kPoolSize = 1000;      // zombies in the pool, shared evenly among the kinds
constexpr float kHitRadius = 0.45f;  // root capsule: the shape the vehicle's sweeps hit
constexpr float kHitHeight = 1.8f;
constexpr float kAgentRadius = 0.4f;  // navigation agent, world units
constexpr float kAgentHeight = 1.8f;
constexpr float kAgentAngularSpeed = 360.0f;  // degrees per second
constexpr float kSpeedCheckInterval = 0.2f;   // seconds between the queueing speed updates
constexpr float kBlockRadius = 0.35f;         // sphere cast that finds a zombie ahead
constexpr float kBlockDistance = 1.2f;
// Start of that cast, zombie axes: clear of the zombie's own capsule, or it would block itself.
constexpr Vector3 kBlockOffset{0, 1.0f, kHitRadius + kBlockRadius + 0.15f};
constexpr Vector3 kReachOffset{0, 1.0f, 1.0f};  // its centre, zombie axes
constexpr float kTargetingInterval = 0.5f;      // seconds; only sets a timer nothing reads
constexpr float kRagdollMass = 8.0f;            // kg per ragdoll bone
constexpr float kBloodSeconds = 0.6f;           // one burst of blood
constexpr int kBloodBurst = 30;                 // particles per burst
const Color kShadowColor{0, 0, 0, 0.45f};
const Color kHeadColors[] = {Color{0.55f, 0.7f, 0.5f, 1}, Color{0.65f, 0.6f, 0.5f, 1},
                             Color{0.5f, 0.5f, 0.45f, 1}};
const Color kClothColors[] = {Color{0.3f, 0.25f, 0.2f, 1}, Color{0.2f, 0.3f, 0.45f, 1},
                              Color{0.45f, 0.2f, 0.2f, 1}};

/// A body-part group: one variant is shown per zombie.
GameObject* PartGroup(const char* name, Transform* model, Vector3 at, Vector3 size, const Color* colors,
                      int count, bool skinned) {
    GameObject* group = Child(name, model, at);
    for (int i = 0; i < count; ++i) {
        GameObject* part =
            Child((std::string(name) + "Variant" + std::to_string(i)).c_str(), group->transform());
        if (skinned) {
            auto* mesh = part->AddComponent<engine::SkinnedMeshRenderer>();
            mesh->sharedMesh = engine::Mesh::Box(size);
            mesh->sharedMaterial = std::make_shared<engine::Material>(part->name(), colors[i]);
        } else {
            AddBox(part, size, colors[i]);
        }
    }
    group->AddComponent<ZombiePartRandomizer>();
    return group;
}

engine::Rigidbody* Bone(const char* name, Transform* parent, Vector3 at, Vector3 size) {
    GameObject* bone = Child(name, parent, at);
    bone->layer = Layers::kRagdoll;
    bone->AddComponent<engine::BoxCollider>()->set_size(size);
    auto* body = bone->AddComponent<engine::Rigidbody>();
    body->set_mass(kRagdollMass);
    return body;
}

}  // namespace

ZombieKindData KindData(ZombieKind kind) {
    ZombieKindData t;
    switch (kind) {
        case ZombieKind::Normal:
            t = {.name = "ZombieNormal"};
            break;  // the defaults are the normal kind's
        case ZombieKind::Fast:
            t = {.name = "ZombieFast",
                 .types = {ZombieType::Fast},
                 .chasingSpeed = 9.0f,
                 .wanderingSpeed = 1.5f,
                 .wanderCheckInterval = 4.0f,
                 .distanceCheckInterval = 0.2f,
                 .scale = 0.9f};
            break;
        case ZombieKind::Wandering:
            t = {.name = "ZombieWandering",
                 .types = {ZombieType::Normal, ZombieType::Wandering},
                 .chasingSpeed = 5.5f,
                 .wanderingSpeed = 1.4f,
                 .wanderCheckInterval = 3.0f,
                 .distanceCheckInterval = 0.25f,
                 .scale = 1.05f};
            break;
        case ZombieKind::Strong:
            t = {.name = "ZombieStrong",
                 .types = {ZombieType::Strong},
                 .chasingSpeed = 7.0f,
                 .wanderingSpeed = 1.0f,
                 .wanderCheckInterval = 4.0f,
                 .distanceCheckInterval = 0.3f,
                 .scale = 1.35f,
                 .hulk = true};
            break;
    }
    t.agentSpeed = t.hulk ? kHulkSpeed : t.wanderingSpeed;
    return t;
}

const std::vector<ZombieKind>& ZombieKinds() {
    static const std::vector<ZombieKind> kinds{ZombieKind::Normal, ZombieKind::Fast, ZombieKind::Wandering,
                                               ZombieKind::Strong};
    return kinds;
}

GameObject* BuildZombieSkeleton(const ZombieKindData& t, Transform* parent) {
    GameObject* root = GameObject::Create(t.name, parent);
    root->SetActive(false);  // values go in before anything wakes
    root->layer = Layers::kZombie;

    auto* controller = root->AddComponent<ZombieController>();
    controller->zombieStats.zombieTypes = t.types;
    controller->wanderCheckInterval = t.wanderCheckInterval;
    controller->distanceCheckInterval = t.distanceCheckInterval;
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->radius = kAgentRadius;
    agent->height = kAgentHeight;
    agent->angularSpeed = kAgentAngularSpeed;
    agent->set_acceleration(t.agentAcceleration);
    agent->set_speed(t.agentSpeed);
    auto* navigation = root->AddComponent<ZombieNavigation>();
    navigation->isHulk = t.hulk;
    navigation->chasingSpeed = t.chasingSpeed;
    navigation->wanderingSpeed = t.wanderingSpeed;
    navigation->speedCheckInterval = kSpeedCheckInterval;
    auto* targeting = root->AddComponent<ZombieTargeting>();
    targeting->zombieLayer = Layers::Mask(Layers::kZombie);
    targeting->radius = kBlockRadius;
    targeting->targetingDistance = kBlockDistance;
    targeting->offset = kBlockOffset;
    targeting->playerLayer = Layers::Mask(Layers::kPlayer);
    targeting->playerCheckDistance = t.reachRadius;
    targeting->playerCheckOffset = kReachOffset;
    targeting->targetingInterval = kTargetingInterval;
    root->AddComponent<ZombieDistanceCheck>();
    root->AddComponent<ZombieAnimation>();
    root->AddComponent<ZombieHealth>();
    root->AddComponent<ZombieAvoidance>();
    auto* hit = root->AddComponent<engine::CapsuleCollider>();
    hit->set_radius(kHitRadius);
    hit->set_height(kHitHeight);
    hit->set_center({0, kHitHeight * 0.5f, 0});

    using L = ZombieLayout;
    GameObject* model = engine::Placed(Child("Model", root->transform()), L::kModel);
    model->transform()->set_localScale(Vector3::one() * t.scale);
    model->AddComponent<engine::Animator>();
    auto* ragdoll = model->AddComponent<ZombieRagdoll>();
    GameObject* torso =
        PartGroup("Torso", model->transform(), {0, 1.2f, 0}, {0.6f, 0.7f, 0.35f}, kClothColors, 3, false);
    GameObject* legs =
        PartGroup("Legs", model->transform(), {0, 0.45f, 0}, {0.5f, 0.9f, 0.3f}, kClothColors, 2, false);
    GameObject* heads = engine::Placed(
        PartGroup("Heads", model->transform(), {0, 1.75f, 0}, {0.35f, 0.35f, 0.35f}, kHeadColors, 3, true),
        L::kHeadGroup);
    engine::Rigidbody* hips = Bone("Hips", model->transform(), {0, 0.9f, 0}, {0.5f, 0.3f, 0.3f});
    engine::Rigidbody* spine = Bone("Spine", hips->transform(), {0, 0.4f, 0}, {0.55f, 0.5f, 0.3f});
    engine::Rigidbody* head = Bone("Head", spine->transform(), {0, 0.5f, 0}, {0.3f, 0.3f, 0.3f});
    ragdoll->impactRigidbody = hips;
    auto* skin = model->AddComponent<RagdollSkin>();
    skin->Bind(legs->transform(), hips->transform());
    skin->Bind(torso->transform(), spine->transform());
    skin->Bind(heads->transform(), head->transform());

    GameObject* blood = engine::Placed(Child("Blood", root->transform(), {0, 1.0f, 0}), L::kBlood);
    auto* particles = blood->AddComponent<engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.duration = kBloodSeconds;
    particles->main.startLifetime = kBloodSeconds;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.burstCount = kBloodBurst;

    // The place before the shadow is not addressed by the zombie code.
    while (root->transform()->childCount() < L::kShadow) Child("Spare", root->transform());

    // The fake shadow, a dark flat box under the feet.
    GameObject* shadow = engine::Placed(Child("FakeShadow", root->transform(), {0, 0.02f, 0}), L::kShadow);
    AddBox(shadow, {0.9f, 0.01f, 0.9f}, kShadowColor);
    shadow->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;

    root->AddComponent<ZombieAdjuster>()->AdjustZombieMesh();
    return root;
}

GameObject* BuildZombieTemplate(ZombieKind kind, Transform* parent) {
    GameObject* root = BuildZombieSkeleton(KindData(kind), parent);
    root->SetActive(true);
    return root;
}

ZombiePool* CreateZombiePool() {
    Layers::Define();
    GameObject* go = GameObject::Create("ZombiePool");
    auto* pool = go->AddComponent<ZombiePool>();  // survives scene loads from here on
    pool->poolSize = kPoolSize;
    // The holder stays inactive, so the templates never run; their copies under the pool do.
    GameObject* holder = GameObject::Create("ZombieTemplates", go->transform());
    holder->SetActive(false);
    for (ZombieKind kind : ZombieKinds())
        pool->zombieTemplates.emplace_back(BuildZombieTemplate(kind, holder->transform()));
    return pool;
}

}  // namespace content
