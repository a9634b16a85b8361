#include "app/ArsenalMarks.h"

#include <fmt/format.h>

#include "content/CoinBurstTrigger.h"
#include "platform/core/Runtime.h"
#include "vehicle/Coin.h"
#include "vehicle/Projectile.h"

namespace app {

void ArsenalMarks::Begin() {
    killsAtStart_ = Projectile::KillCount();
    coinsAtStart_ = Coin::CollectedCount();
}

void ArsenalMarks::FindSources() {
    sources_.clear();
    // In hierarchy order, which is the order the level laid them out along the road.
    engine::Runtime::Current().VisitActiveComponents([this](engine::Component* c) {
        if (auto* t = dynamic_cast<content::CoinBurstTrigger*>(c))
            sources_.push_back({t, static_cast<int>(sources_.size()) + 1, false});
        return true;
    });
}

int ArsenalMarks::turretKills() const {
    return ended_ ? kills_ : Projectile::KillCount() - killsAtStart_;
}
int ArsenalMarks::coinsCollected() const {
    return ended_ ? coins_ : Coin::CollectedCount() - coinsAtStart_;
}

void ArsenalMarks::Marks(const LineOut& line) {
    if (ended_) return;
    while (turretKills() >= nextKillMark_) {
        line(fmt::format("turret kills {}", nextKillMark_));
        nextKillMark_ += 10;
    }
    for (Source& s : sources_) {
        const content::CoinBurstTrigger* t = s.trigger.get();
        if (s.seen || !t || !t->HasBurst()) continue;
        s.seen = true;
        const int coins = t->CoinCount();
        line(fmt::format("coin source {} bursts: {} coin{}", s.index, coins, coins == 1 ? "" : "s"));
    }
}

void ArsenalMarks::End(const LineOut& line) {
    if (ended_) return;
    Marks(line);
    kills_ = turretKills();
    coins_ = coinsCollected();
    ended_ = true;
    if (!sources_.empty()) line(fmt::format("coins collected: {}", coins_));
}

}  // namespace app
