#include "economy/PlayerStatManager.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "economy/EnumNames.h"
#include "economy/FirebaseManager.h"
#include "economy/Rounding.h"
#include "platform/core/Log.h"
#include "platform/storage/SaveStore.h"

namespace {

using economy::NameOf;

std::string StatKey(StatType t) {
    return "Stat" + NameOf(t);
}
std::string UpgradeKey(UpgradeType t) {
    return "UpgradeProgress" + NameOf(t);
}

// A stored level beyond the table reads the nearest entry instead of past its end.
int ValueAt(const StatValues& s, int level) {
    if (s.values.empty()) return 0;
    if (level < 0) level = 0;
    if (level >= static_cast<int>(s.values.size())) level = static_cast<int>(s.values.size()) - 1;
    return s.values[static_cast<std::size_t>(level)];
}

void RaiseSetCosts() {
    Managers::EventManager::Instance()->ONOnSetCosts();
}

}  // namespace

void PlayerStatManager::Awake() {
    Singleton<PlayerStatManager>::Awake();
    SetBasePrices();
}

void PlayerStatManager::SetBasePrices() {
    const float m = FirebaseManager::GetPriceMultiplier();
    for (UpgradeCosts& record : upgradeCosts) {
        int base;
        switch (record.upgradeType) {
            case UpgradeType::Engine:
                base = FirebaseManager::GetEngineBasePrice();
                break;
            case UpgradeType::Durability:
                base = FirebaseManager::GetHealthBasePrice();
                break;
            case UpgradeType::Shield:
                base = FirebaseManager::GetShieldBasePrice();
                break;
            case UpgradeType::GasTank:
                base = FirebaseManager::GetGasBasePrice();
                break;
            case UpgradeType::Weapon:
                base = FirebaseManager::GetWeaponBasePrice();
                break;
            default:
                continue;  // keeps its scene-set costs
        }
        const float fbase = static_cast<float>(base);
        for (std::size_t i = 0; i < record.costs.size(); ++i) {
            // The power rounded to single precision, then a single-precision product.
            const float power = static_cast<float>(std::pow(static_cast<double>(m), static_cast<double>(i)));
            const float p = power * fbase;
            // An extreme remote multiplier saturates at the largest int instead of wrapping.
            record.costs[i] = economy::RoundToInt(p);
        }
    }
    SetValues();
}

void PlayerStatManager::SetValues() {
    playerStats = {};
    for (StatValues& record : statValues) {
        const int level = engine::SaveStore::Load(StatKey(record.statType), 0);
        playerStats.emplace(record.statType, ValueAt(record, level));
        record.currentLevel = level;
    }
    for (UpgradeCosts& record : upgradeCosts)
        record.currentLevel = engine::SaveStore::Load(UpgradeKey(record.upgradeType), 0);
}

StatValues* PlayerStatManager::FindStat(StatType type) {
    for (auto& r : statValues)
        if (r.statType == type) return &r;
    return nullptr;
}
const StatValues* PlayerStatManager::FindStat(StatType type) const {
    return const_cast<PlayerStatManager*>(this)->FindStat(type);
}
UpgradeCosts* PlayerStatManager::FindUpgrade(UpgradeType type) {
    for (auto& r : upgradeCosts)
        if (r.upgradeType == type) return &r;
    return nullptr;
}
const UpgradeCosts* PlayerStatManager::FindUpgrade(UpgradeType type) const {
    return const_cast<PlayerStatManager*>(this)->FindUpgrade(type);
}

int PlayerStatManager::GetStat(StatType type) const {
    auto it = playerStats.find(type);
    if (it == playerStats.end()) {
        engine::Log::Error(fmt::format("Stat {0} not found in player stats.", NameOf(type)));
        return 0;
    }
    return it->second;
}

int PlayerStatManager::GetMaximumStat(StatType type) const {
    const StatValues* s = FindStat(type);
    return s && !s->values.empty() ? s->values.back() : 0;
}

int PlayerStatManager::GetStatLevel(StatType type) const {
    const StatValues* s = FindStat(type);
    return s ? s->currentLevel : 0;
}

int PlayerStatManager::GetUpgradeCost(UpgradeType upgradeType) const {
    const UpgradeCosts* u = FindUpgrade(upgradeType);
    if (!u || u->currentLevel >= maxUpgradeLevel) return -1;
    // A price table shorter than the levels offers nothing more rather than reading past its end.
    if (u->currentLevel < 0 || u->currentLevel >= static_cast<int>(u->costs.size())) return -1;
    return u->costs[static_cast<std::size_t>(u->currentLevel)];
}

bool PlayerStatManager::IsStatMaxed(UpgradeType type) const {
    const UpgradeCosts* u = FindUpgrade(type);
    return u && u->currentLevel >= maxUpgradeLevel;
}

void PlayerStatManager::UpgradeStat(StatType statType) {
    if (StatValues* s = FindStat(statType)) {
        if (s->currentLevel < maxUpgradeLevel) {
            s->currentLevel += 1;
            engine::SaveStore::Save(StatKey(statType), s->currentLevel);
            playerStats[statType] = ValueAt(*s, s->currentLevel);
        } else {
            engine::Log::Info(fmt::format("Stat {0} is already at max level.", NameOf(statType)));
        }
    }
    RaiseSetCosts();
}

void PlayerStatManager::Upgrade(UpgradeType upgradeType) {
    // The upgrade's level and the levels of its stats reach the disk together.
    engine::SaveStore::Transaction levels;
    if (UpgradeCosts* u = FindUpgrade(upgradeType); u && u->currentLevel < maxUpgradeLevel) {
        u->currentLevel += 1;
        engine::SaveStore::Save(UpgradeKey(upgradeType), u->currentLevel);
    }
    switch (upgradeType) {
        case UpgradeType::Engine:
            UpgradeStat(StatType::Acceleration);
            UpgradeStat(StatType::TopSpeed);
            break;
        case UpgradeType::Durability:
            UpgradeStat(StatType::Health);
            break;
        case UpgradeType::Shield:
            UpgradeStat(StatType::Shield);
            break;
        case UpgradeType::GasTank:
            UpgradeStat(StatType::Gas);
            break;
        case UpgradeType::Weapon:
            RaiseSetCosts();
            break;
        default:
            engine::Log::Error(fmt::format("Upgrade type {0} not recognized.", NameOf(upgradeType)));
            break;
    }
}

void PlayerStatManager::ResetAllStats() {
    // All eleven keys go in one commit: a kill halfway must not leave some upgrades standing.
    engine::SaveStore::Transaction reset;
    for (const StatValues& s : statValues) playerStats[s.statType] = ValueAt(s, 0);
    for (StatValues& s : statValues) {
        engine::SaveStore::DeleteKey(StatKey(s.statType));
        s.currentLevel = 0;
    }
    for (UpgradeCosts& u : upgradeCosts) {
        engine::SaveStore::DeleteKey(UpgradeKey(u.upgradeType));
        u.currentLevel = 0;
    }
}

void PlayerStatManager::UpgradeHealth() {
    UpgradeStat(StatType::Health);
}
void PlayerStatManager::UpgradeShield() {
    UpgradeStat(StatType::Shield);
}
void PlayerStatManager::UpgradeGasTank() {
    UpgradeStat(StatType::Gas);
}
void PlayerStatManager::UpgradeEngine() {
    UpgradeStat(StatType::Acceleration);
    UpgradeStat(StatType::TopSpeed);
}
