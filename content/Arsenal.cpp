#include "content/Arsenal.h"

#include <memory>
#include <string>

#include "content/Attachments.h"
#include "content/CoinBurstTrigger.h"
#include "content/RoadGeometry.h"
#include "content/Shapes.h"
#include "platform/core/ChildPath.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "vehicle/Coin.h"
#include "vehicle/CollectibleExplosion.h"
#include "vehicle/CollectibleLayout.h"
#include "vehicle/ImpactParticle.h"
#include "vehicle/ParticlePool.h"
#include "vehicle/Projectile.h"
#include "vehicle/ProjectilePool.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// ---- Tuning of the level's arsenal, in one place ----
struct ShotLook {
    const char* name;
    ProjectileType type;
    Vector3 size;  // the shot's box, world units
    Color color;
    Color trailColor;
    float trailSeconds;  // how long the trail behind it lasts
    float trailWidth;    // world units
};
const ShotLook kShots[] = {
    {"Bullet",
     ProjectileType::Basic,
     {0.22f, 0.22f, 0.6f},
     {1.0f, 0.9f, 0.35f, 1},
     {1.0f, 0.85f, 0.3f, 0.7f},
     0.18f,
     0.18f},
    {"Rocket",
     ProjectileType::Explosive,
     {0.3f, 0.3f, 0.8f},
     {0.85f, 0.2f, 0.1f, 1},
     {0.7f, 0.7f, 0.68f, 0.6f},
     0.45f,
     0.35f},
};
struct EffectLook {
    const char* name;  // the window picks the burst's look by it ("Spark", "Explosion")
    ProjectileType type;
    float seconds;  // the effect's duration: its copy is free again after it
    int particles;  // one burst at the start
    float size;     // uniform scale of the burst
};
// Lengths match the impact pool sizing in Attachments.cpp.
const EffectLook kEffects[] = {
    {"SparkBurst", ProjectileType::Basic, 0.4f, 14, 1.0f},
    {"ExplosionBurst", ProjectileType::Explosive, 0.8f, 40, 2.2f},
};
constexpr Vector3 kCoinSize{1.2f, 1.2f, 0.22f};  // drawn at half size once dropped
const Color kCoinColor{1.0f, 0.82f, 0.15f, 1};
const Color kCoinTrailColor{1.0f, 0.9f, 0.4f, 0.5f};
constexpr float kCoinTrailSeconds = 0.3f;
constexpr float kCoinTrailWidth = 0.25f;
constexpr Vector3 kCrateSize{1.1f, 1.0f, 1.1f};
constexpr float kSourceHeight = 0.5f;  // the crate's centre above the ground; the pickups start there
const Color kCrateColor{0.75f, 0.5f, 0.2f, 1};
// What one source may hold: each entry rolls once when the level loads.
struct Drop {
    int amount;
    float probability;
};
const Drop kSourceDrops[] = {{2, 0.8f}, {1, 0.4f}, {3, 0.1f}};  // about 2.3 coins a source

engine::TrailRenderer* Trail(GameObject* owner, Color color, float seconds, float width) {
    auto* trail = Child("Trail", owner->transform())->AddComponent<engine::TrailRenderer>();
    trail->time = seconds;
    trail->startWidth = width;
    trail->endWidth = width * 0.2f;
    trail->minVertexDistance = 0.05f;
    trail->sharedMaterial = std::make_shared<engine::Material>(std::string(owner->name()) + "Trail", color);
    return trail;
}

Projectile* ShotTemplate(Transform* holder, const ShotLook& look) {
    GameObject* go = Child(look.name, holder);
    AddBox(go, look.size, look.color);
    go->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    auto* projectile = go->AddComponent<Projectile>();
    projectile->projectileType = look.type;
    Trail(go, look.trailColor, look.trailSeconds, look.trailWidth);
    return projectile;
}

ImpactParticle* EffectTemplate(Transform* holder, const EffectLook& look) {
    GameObject* go = Child(look.name, holder);
    go->transform()->set_localScale(Vector3::one() * look.size);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->main.duration = look.seconds;
    particles->main.loop = false;
    particles->main.startLifetime = look.seconds;
    particles->main.playOnAwake = true;
    particles->emission.rateOverTime = 0.0f;
    particles->emission.burstCount = look.particles;
    auto* effect = go->AddComponent<ImpactParticle>();
    effect->projectileType = look.type;
    return effect;
}

Coin* CoinTemplate(Transform* holder) {
    GameObject* go = Child("Coin", holder);
    AddBox(go, kCoinSize, kCoinColor);
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->set_size(kCoinSize);
    collider->set_isTrigger(true);  // nothing touches a coin: it is collected by distance
    auto* coin = go->AddComponent<Coin>();
    engine::Placed(Trail(go, kCoinTrailColor, kCoinTrailSeconds, kCoinTrailWidth), CollectibleLayout::kTrail);
    return coin;
}

/// Templates are kept switched off: only their copies play.
Transform* TemplateHolder(const char* name) {
    GameObject* holder = GameObject::Create(name);
    holder->SetActive(false);
    return holder->transform();
}

/// A root object switched off while `fill` sets it up, so that it wakes with its data in place.
template <class Fill>
GameObject* Configured(const std::string& name, Transform* parent, Fill fill) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    fill(go);
    go->SetActive(true);
    return go;
}

}  // namespace

void BuildArsenalPools() {
    Transform* holder = TemplateHolder("ArsenalTemplates");
    Configured("ProjectilePool", nullptr, [&](GameObject* go) {
        auto* pool = go->AddComponent<ProjectilePool>();
        pool->poolSize = ProjectilePoolSize();
        for (const ShotLook& look : kShots)
            pool->projectileTemplates.emplace_back(ShotTemplate(holder, look));
    });
    Configured("ParticlePool", nullptr, [&](GameObject* go) {
        auto* pool = go->AddComponent<ParticlePool>();
        pool->poolSize = ImpactPoolSize();
        for (const EffectLook& look : kEffects)
            pool->particleTemplates.emplace_back(EffectTemplate(holder, look));
    });
}

void PlaceCoinSources(const engine::SplineComputer& road, const CoinSourceLayout& layout) {
    Coin* coin = CoinTemplate(TemplateHolder("CoinTemplates"));
    GameObject* parent = GameObject::Create("CoinSources");
    for (int i = 0; i < layout.count; ++i) {
        const double share = layout.count > 1 ? static_cast<double>(i) / (layout.count - 1) : 0.0;
        const double percent = layout.first + (layout.last - layout.first) * share;
        const float side = i % 2 == 0 ? -layout.side : layout.side;
        Configured("CoinSource" + std::to_string(i), parent->transform(), [&](GameObject* go) {
            go->transform()->set_position(BesideRoad(road, percent, side) + Vector3::up() * kSourceHeight);
            auto* source = go->AddComponent<CollectibleExplosion>();
            for (const Drop& d : kSourceDrops)
                source->collectibles.push_back({coin, d.amount, d.probability});
            GameObject* crate = Child("Crate", go->transform());
            AddBox(crate, kCrateSize, kCrateColor);
            go->AddComponent<CoinBurstTrigger>()->crate = crate;
        });
    }
}

}  // namespace content
