#pragma once
// A pickup that bursts out of a source (CollectibleExplosion): hidden and shrunk to nothing until the
// source drops it, then it arcs out to a random point nearby and grows to half size. Coin and Experience
// decide what happens next.

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/TrailRenderer.h"

class Collectible : public engine::Component {
public:
    /// Once per copy, by its source: the collider (off) and the first child's trail (not emitting).
    void CacheComponents();
    /// Once per copy, by its source: listens for the vehicle and hides itself 0.05 s later.
    void CacheCollectible();
    /// Announces the pickup on the hub, then deactivates it.
    void BroadcastSelf();
    /// Handler of OnBroadcastPlayer.
    void SetPlayer(engine::Transform* p) { player = p; }
    /// The 0.5 s arc to a random point within 1.5 units, half a unit up, through world height 2 halfway,
    /// and the 0.3 s growth to half size; the collider turns on when the arc ends.
    virtual void Drop();
    void EnableCollider();
    /// Stops the arc and growth where they are and leaves the pickup inert at zero scale, active.
    virtual void GetCollected();

    bool IsCollected() const { return isCollected; }

    static constexpr float kArcSeconds = 0.5f;
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kSpread = 1.5f;     // world units either way, x and z
    static constexpr float kArcHeight = 2.0f;  // world height of the arc's middle
    static constexpr float kRise = 0.5f;       // landing point above the start

protected:
    void Start() override;

    engine::Ref<engine::TrailRenderer> trail;
    engine::Ref<engine::Transform> player;
    bool isCollected = false;
    engine::Ref<engine::Collider> col;
};
