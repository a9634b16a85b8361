#include "app/Timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/EventManager.h"
#include "economy/LevelStats.h"
#include "economy/PlayerStatManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/spline/Spline.h"
#include "ui/GasBar.h"
#include "ui/HeartManager.h"
#include "vehicle/PlayerHealth.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace app {

using Managers::EventManager;

std::string_view ToString(Outcome outcome) {
    switch (outcome) {
        case Outcome::OutOfGas:
            return "out_of_gas";
        case Outcome::OutOfLife:
            return "out_of_life";
        case Outcome::Success:
            return "success";
        case Outcome::Unfinished:
            break;
    }
    return "unfinished";
}

namespace {

// Pooled zombies keep the state of their last life; only a zombie out in the level is dead now.
bool OutDead(const ZombieController& z) {
    return z.gameObject()->activeSelf() && z.GetCurrentState() == ZombieController::State::Dead;
}

std::string_view Readable(Outcome outcome) {
    switch (outcome) {
        case Outcome::OutOfGas:
            return "out of gas";
        case Outcome::OutOfLife:
            return "out of life";
        case Outcome::Success:
            return "success";
        case Outcome::Unfinished:
            break;
    }
    return "unfinished";
}

bool InFrame() {
    return engine::Runtime::Current().currentStage() != engine::Stage::Count;
}

int Percent(double share) {
    return static_cast<int>(share * 100.0 + 0.5);
}

}  // namespace

std::string SummaryLine(int run, const RunSummary& s) {
    return fmt::format(
        "run {}: level {}, {}, route {}%, {} kills, {} damage taken, {:.1f} gas left, {} coins, {} frames "
        "({:.2f} s of game time), {:.3f} s wall time",
        run, s.level, Readable(s.outcome), Percent(s.route), s.kills, s.damage, s.gasLeft, s.coins, s.frames,
        s.gameSeconds, s.wallSeconds);
}

std::string SummaryJson(const RunSummary& s) {
    nlohmann::ordered_json j;
    j["level"] = s.level;
    j["outcome"] = ToString(s.outcome);
    j["route"] = s.route;
    j["kills"] = s.kills;
    j["damage"] = s.damage;
    j["gas_left"] = s.gasLeft;
    j["frames"] = s.frames;
    j["game_seconds"] = s.gameSeconds;
    j["wall_seconds"] = s.wallSeconds;
    j["turret_kills"] = s.turretKills;
    j["coins_collected"] = s.coinsCollected;
    j["coins"] = s.coins;
    return j.dump();
}

Timeline::~Timeline() {
    Unsubscribe();
}

void Timeline::Line(std::string_view text) {
    const int frame = engine::Time::frameCount() - startFrame_;
    const double seconds = engine::Time::time() - startTime_;
    out_ << fmt::format("{:>7} {:>8.2f}s  {}\n", frame, seconds, text);
}

void Timeline::Begin(int buildIndex) {
    if (begun_) return;
    begun_ = true;
    buildIndex_ = buildIndex;
    // Inside a frame (the level loaded in its loading stage) that frame is the run's first.
    startFrame_ = engine::Time::frameCount() - (InFrame() ? 1 : 0);
    startTime_ = engine::Time::time() - (InFrame() ? engine::Time::deltaTime() : 0.0f);

    EventManager* hub = EventManager::Instance();
    hub->ONLevelStart.Subscribe<&Timeline::OnLevelStart>(this);
    hub->OnSetTotalZombie.Subscribe<&Timeline::OnSetTotalZombie>(this);
    hub->OnSpendGas.Subscribe<&Timeline::OnSpendGas>(this);
    hub->OnOutOfGas.Subscribe<&Timeline::OnOutOfGas>(this);
    hub->OnOutOfLife.Subscribe<&Timeline::OnOutOfLife>(this);
    hub->ONLevelEnd.Subscribe<&Timeline::OnLevelEnd>(this);
    hub->OnSetPlayerProjector.Subscribe<&Timeline::OnSetPlayerProjector>(this);
    hub->OnSetDestinationProjector.Subscribe<&Timeline::OnSetDestinationProjector>(this);
    hub->OnZombieDeath.Subscribe<&Timeline::OnZombieDeath>(this);
    hub->ONHeartDecrease.Subscribe<&Timeline::OnHeartDecrease>(this);
    hub->OnCloseMoveTutorial.Subscribe<&Timeline::OnCloseMoveTutorial>(this);
    subscribed_ = true;
    arsenal_.Begin();

    // What the gauge and the health will read when they start.
    health_ = engine::FindObjectOfType<PlayerHealth>();
    const GasBar* gauge = engine::FindObjectOfType<GasBar>();
    int gas = 0, healthPoints = 0, shield = 0, topSpeed = 0, acceleration = 0;
    if (PlayerStatManager::IsInitialized()) {
        const PlayerStatManager* stats = PlayerStatManager::Instance();
        const bool tutorialGas = gauge && gauge->isTutorial;
        const bool tutorialHealth = health_ && health_->isTutorial;
        gas = tutorialGas ? stats->GetMaximumStat(StatType::Gas) : stats->GetStat(StatType::Gas);
        healthPoints =
            tutorialHealth ? stats->GetMaximumStat(StatType::Health) : stats->GetStat(StatType::Health);
        shield = tutorialHealth ? stats->GetMaximumStat(StatType::Shield) : stats->GetStat(StatType::Shield);
        topSpeed = stats->GetStat(StatType::TopSpeed);
        acceleration = stats->GetStat(StatType::Acceleration);
    }
    totalGas_ = gas_ = static_cast<float>(gas);
    Line(fmt::format("level {} starts: gas {}, health {}, shield {}, top speed {}, acceleration {}",
                     buildIndex, gas, healthPoints, shield, topSpeed, acceleration));
}

void Timeline::ListenToHits() {
    if (!subscribed_ || hitsSubscribed_) return;
    EventManager::Instance()->OnPlayerTakeDamage.Subscribe<&Timeline::OnPlayerTakeDamage>(this);
    hitsSubscribed_ = true;
    arsenal_.FindSources();
}

void Timeline::Unsubscribe() {
    if (!subscribed_ || !EventManager::IsInitialized()) return;
    EventManager* hub = EventManager::Instance();
    hub->ONLevelStart.Unsubscribe<&Timeline::OnLevelStart>(this);
    hub->OnSetTotalZombie.Unsubscribe<&Timeline::OnSetTotalZombie>(this);
    hub->OnSpendGas.Unsubscribe<&Timeline::OnSpendGas>(this);
    hub->OnOutOfGas.Unsubscribe<&Timeline::OnOutOfGas>(this);
    hub->OnOutOfLife.Unsubscribe<&Timeline::OnOutOfLife>(this);
    hub->ONLevelEnd.Unsubscribe<&Timeline::OnLevelEnd>(this);
    hub->OnSetPlayerProjector.Unsubscribe<&Timeline::OnSetPlayerProjector>(this);
    hub->OnSetDestinationProjector.Unsubscribe<&Timeline::OnSetDestinationProjector>(this);
    hub->OnZombieDeath.Unsubscribe<&Timeline::OnZombieDeath>(this);
    hub->ONHeartDecrease.Unsubscribe<&Timeline::OnHeartDecrease>(this);
    hub->OnCloseMoveTutorial.Unsubscribe<&Timeline::OnCloseMoveTutorial>(this);
    if (hitsSubscribed_) hub->OnPlayerTakeDamage.Unsubscribe<&Timeline::OnPlayerTakeDamage>(this);
    subscribed_ = hitsSubscribed_ = false;
}

void Timeline::OnHeartDecrease() {
    // Heard before the heart manager takes the heart off the stored count.
    Line(fmt::format("a heart is spent: {} left", std::max(UI::HeartManager::StoredHearts() - 1, 0)));
}

void Timeline::OnCloseMoveTutorial() {
    Line("the move tutorial closes");
}

void Timeline::OnLevelStart() {
    if (!ended_) Line("start tapped");
}

void Timeline::OnSetTotalZombie(int count) {
    if (!ended_) Line(fmt::format("{} zombies wait along the road", count));
}

void Timeline::OnPlayerTakeDamage(int damage) {
    if (ended_) return;
    damage_ += damage;
    // A run-over zombie hurts the vehicle right after its death, on the same call.
    const char* source = crushHitDue_ ? "hit by a crushed zombie" : "hit by a zombie";
    crushHitDue_ = false;
    if (const PlayerHealth* h = health_.get())
        Line(fmt::format("{}, {} damage: shield {}, health {}", source, damage, h->GetCurrentShield(),
                         h->GetCurrentHealth()));
    else
        Line(fmt::format("{}, {} damage", source, damage));
}

const ZombieController* Timeline::NewlyDead() {
    if (!ZombiePool::IsInitialized()) return nullptr;
    const std::vector<ZombieController*>& zombies = ZombiePool::Instance()->zombiePool;
    reportedDead_.resize(zombies.size(), 0);
    const ZombieController* found = nullptr;
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        if (!OutDead(*zombies[i])) {
            reportedDead_[i] = 0;
        } else if (!reportedDead_[i] && !found) {
            reportedDead_[i] = 1;
            found = zombies[i];
        }
    }
    return found;
}

void Timeline::ForgetPooledDeaths() {
    if (!ZombiePool::IsInitialized()) return;
    const std::vector<ZombieController*>& zombies = ZombiePool::Instance()->zombiePool;
    reportedDead_.resize(zombies.size(), 0);
    for (std::size_t i = 0; i < zombies.size(); ++i)
        if (reportedDead_[i] && !OutDead(*zombies[i])) reportedDead_[i] = 0;
}

void Timeline::OnZombieDeath() {
    const ZombieController* zombie = NewlyDead();
    if (ended_) return;
    ++killsSeen_;
    // A crush takes the zombie's fake shadow (child 3) at once; a shot leaves it until the zombie is pooled.
    const engine::Transform* t = zombie ? zombie->transform() : nullptr;
    const bool crushed = t && t->childCount() > 3 && !t->GetChild(3)->gameObject()->activeSelf();
    crushHitDue_ = crushed;
    Line(fmt::format("kill {}: {}", killsSeen_, zombie ? (crushed ? "crushed" : "shot") : "a zombie died"));
}

void Timeline::OnSpendGas(float gas) {
    // As the gauge counts: nothing once the tank is empty.
    if (ended_ || tankEmpty_) return;
    gas_ -= gas;
    if (gas_ < 0.0f) {
        gas_ = 0.0f;
        tankEmpty_ = true;
    }
    const float share = totalGas_ > 0.0f ? gas_ / totalGas_ : 0.0f;
    while (nextGasMark_ >= 0 && share <= static_cast<float>(nextGasMark_) / 10.0f) {
        Line(fmt::format("gas {}%: {:.1f} left", nextGasMark_ * 10, gas_));
        --nextGasMark_;
    }
}

void Timeline::OnOutOfGas() {
    End(Outcome::OutOfGas, "out of gas");
}
void Timeline::OnOutOfLife() {
    End(Outcome::OutOfLife, "out of life");
}

void Timeline::OnLevelEnd(bool isSuccess) {
    if (isSuccess) {
        route_ = 1.0;
        End(Outcome::Success, "the destination is reached");
    } else {
        End(Outcome::Unfinished, "the level ended without success");
    }
}

void Timeline::OnSetDestinationProjector(engine::SplineProjector* projector) {
    destinationProjector_ = projector;
}

void Timeline::OnSetPlayerProjector(engine::SplineProjector* projector) {
    playerProjector_ = projector;
    // In percent points and single precision, as the route counter measures it.
    if (const engine::SplineProjector* d = destinationProjector_.get())
        totalRoute_ =
            static_cast<float>(d->percent() * 100.0) - static_cast<float>(projector->percent() * 100.0);
}

void Timeline::UpdateRoute() {
    const engine::SplineProjector* p = playerProjector_.get();
    const engine::SplineProjector* d = destinationProjector_.get();
    if (!p || !d || totalRoute_ <= 0.0f) return;
    const float remaining =
        static_cast<float>(d->percent() * 100.0) - static_cast<float>(p->percent() * 100.0);
    const float ratio = std::min(remaining / totalRoute_, 1.0f);
    route_ = std::clamp(1.0 - static_cast<double>(ratio), 0.0, 1.0);
}

void Timeline::Marks() {
    kills_ = LevelStats::DeadZombieCount();
    while (nextRouteMark_ <= 10 && route_ >= nextRouteMark_ / 10.0 - 1e-9) {
        Line(fmt::format("route {}%", nextRouteMark_ * 10));
        ++nextRouteMark_;
    }
    arsenal_.Marks([this](std::string_view text) { Line(text); });
}

void Timeline::AfterFrame() {
    if (!begun_ || ended_) return;
    ForgetPooledDeaths();  // so that a re-armed zombie's next death is new, even in the frame it came out
    UpdateRoute();
    Marks();
}

void Timeline::End(Outcome outcome, std::string_view why) {
    if (!begun_ || ended_) return;
    UpdateRoute();
    Marks();
    arsenal_.End([this](std::string_view text) { Line(text); });
    ended_ = true;
    outcome_ = outcome;
    endFrame_ = engine::Time::frameCount() - startFrame_;
    endTime_ = engine::Time::time() - startTime_;
    Line(fmt::format("run ends: {} (route {}%, {} kills, {:.1f} gas left)", why, Percent(route_), kills_,
                     gas_));
}

void Timeline::Stop(std::string_view why) {
    if (!begun_ || ended_) return;
    AfterFrame();
    End(Outcome::Unfinished, why);
}

int Timeline::frames() const {
    if (!begun_) return 0;
    return ended_ ? endFrame_ : engine::Time::frameCount() - startFrame_;
}

RunSummary Timeline::Summary() const {
    RunSummary s;
    s.outcome = outcome_;
    s.route = route_;
    s.kills = ended_ ? kills_ : LevelStats::DeadZombieCount();
    s.damage = damage_;
    s.gasLeft = gas_;
    s.frames = frames();
    s.gameSeconds = ended_ ? endTime_ : engine::Time::time() - startTime_;
    s.turretKills = arsenal_.turretKills();
    s.coinsCollected = arsenal_.coinsCollected();
    return s;
}

}  // namespace app
