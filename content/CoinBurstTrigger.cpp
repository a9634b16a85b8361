#include "content/CoinBurstTrigger.h"

#include <algorithm>

#include "core/EventManager.h"
#include "platform/core/Time.h"
#include "vehicle/Coin.h"
#include "vehicle/CollectibleExplosion.h"

namespace content {

using engine::Time;
using engine::Vector3;

namespace {
float Flat(Vector3 a, Vector3 b) {
    const Vector3 d{a.x - b.x, 0, a.z - b.z};
    return d.magnitude();
}
}  // namespace

void CoinBurstTrigger::Start() {
    source_ = GetComponent<CollectibleExplosion>();
    Managers::EventManager::Instance()->OnBroadcastPlayer.Subscribe<&CoinBurstTrigger::SetPlayer>(this);
}

void CoinBurstTrigger::SetPlayer(engine::Transform* p) {
    player_ = p;
}

void CoinBurstTrigger::Update() {
    const engine::Transform* vehicle = player_.get();
    if (hasBurst_ || !vehicle) return;
    const float now = Time::time();
    if (now < nextCheck_) return;
    nextCheck_ = now + checkInterval;

    const Vector3 p = vehicle->position();
    float speed = 0.0f;
    if (sampled_ && now > lastTime_) speed = Flat(p, lastPosition_) / (now - lastTime_);
    sampled_ = true;
    lastPosition_ = p;
    lastTime_ = now;
    if (Flat(p, transform()->position()) <= std::max(nearDistance, speed * leadSeconds)) Burst();
}

void CoinBurstTrigger::Burst() {
    if (hasBurst_) return;
    hasBurst_ = true;
    if (engine::GameObject* look = crate.get()) look->SetActive(false);
    if (CollectibleExplosion* source = source_.get()) source->DropCollectibles();
}

int CoinBurstTrigger::CoinCount() const {
    int n = 0;
    if (const auto* source = GetComponent<CollectibleExplosion>())
        for (const auto& ref : source->DroppingCollectibles())
            n += dynamic_cast<const Coin*>(ref.get()) != nullptr;
    return n;
}

}  // namespace content
