#include "vehicle/Collectible.h"

#include "core/EventManager.h"
#include "platform/core/ChildPath.h"
#include "platform/core/Random.h"
#include "platform/motion/Tween.h"
#include "vehicle/CollectibleLayout.h"

using namespace engine;

void Collectible::Start() {
    Managers::EventManager::Instance()->OnBroadcastPlayer.Subscribe<&Collectible::SetPlayer>(this);
}

void Collectible::CacheComponents() {
    col = GetComponent<Collider>();
    if (Collider* c = col.get()) c->set_enabled(false);
    Transform* t = transform();
    trail = ComponentAt<TrailRenderer>(t, {CollectibleLayout::kTrail});
    if (TrailRenderer* tr = trail.get()) tr->emitting = false;
}

void Collectible::CacheCollectible() {
    Managers::EventManager::Instance()->OnBroadcastPlayer.Subscribe<&Collectible::SetPlayer>(this);
    Invoke("BroadcastSelf", 0.05f, [this] { BroadcastSelf(); });
}

void Collectible::BroadcastSelf() {
    Managers::EventManager::Instance()->ONOnCacheCollectible(col.get(), this);
    gameObject()->SetActive(false);
}

void Collectible::Drop() {
    if (TrailRenderer* tr = trail.get()) tr->emitting = true;
    Transform* t = transform();
    t->SetParent(nullptr, true);

    const Vector3 p0 = t->position();
    const float a = Random::Range(-kSpread, kSpread);
    const float b = Random::Range(-kSpread, kSpread);
    const Vector3 target = p0 + Vector3{a, kRise, b};
    // Both middle points sit on the horizontal midpoint at an absolute height: a source above that
    // height dips instead of arcing.
    const Vector3 middle{(p0.x + target.x) * 0.5f, kArcHeight, (p0.z + target.z) * 0.5f};
    Tween::MovePath(t, {p0, middle, middle, target}, kArcSeconds, PathType::CatmullRom, 10);
    Tween::ScaleTo(t, Vector3{0.5f, 0.5f, 0.5f}, kGrowSeconds);
    Invoke("EnableCollider", kArcSeconds, [this] { EnableCollider(); });
}

void Collectible::EnableCollider() {
    if (Collider* c = col.get()) c->set_enabled(true);
}

void Collectible::GetCollected() {
    Transform* t = transform();
    Tween::Kill(t, false);
    t->set_localScale(Vector3::zero());
    if (TrailRenderer* tr = trail.get()) tr->emitting = false;
    isCollected = true;
    if (Collider* c = col.get()) c->set_enabled(false);
}
