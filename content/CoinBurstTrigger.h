#pragma once
// What lets a coin source go: the source bursts (its crate vanishes and its pickups drop) once the vehicle
// is about to reach it, that is closer than the distance it covers in `leadSeconds` at its present speed,
// and never farther out than `nearDistance` when it is slow. Bursting that early lets the coins, which
// start flying 2.6 s after the drop, still meet a vehicle at top speed.

#include "platform/core/GameObject.h"

class CollectibleExplosion;

namespace content {

class CoinBurstTrigger : public engine::Component {
public:
    /// Handler of OnBroadcastPlayer.
    void SetPlayer(engine::Transform* p);
    /// Hides the crate and drops the source's pickups; only the first call does anything.
    void Burst();
    bool HasBurst() const { return hasBurst_; }
    /// Coins the source made at load (all of them drop when it bursts).
    int CoinCount() const;

    // Scene data.
    float leadSeconds = 3.0f;               // seconds of driving ahead of the vehicle that set the source off
    float nearDistance = 25.0f;             // world units; a slow or standing vehicle sets it off this close
    float checkInterval = 0.1f;             // seconds of scaled game time between checks
    engine::Ref<engine::GameObject> crate;  // the look of the unburst source

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> player_;
    engine::Ref<CollectibleExplosion> source_;
    bool hasBurst_ = false;
    bool sampled_ = false;
    engine::Vector3 lastPosition_{};
    float lastTime_ = 0.0f;
    float nextCheck_ = 0.0f;
};

}  // namespace content
