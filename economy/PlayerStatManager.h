#pragma once
// The vehicle's numbers between levels: stat values per level, stat and upgrade levels (kept in the save
// store) and upgrade prices computed once from the remote base prices and growth multiplier.

#include <map>
#include <vector>

#include "core/GameEnums.h"
#include "core/Singleton.h"

/// One stat's value at each level; values[i] is the value at level i, the last one its maximum.
struct StatValues {
    StatType statType = StatType::Health;
    std::vector<int> values;
    int currentLevel = 0;
};

/// One upgrade's prices; costs[i] buys level i + 1. Only the length is scene data.
struct UpgradeCosts {
    UpgradeType upgradeType = UpgradeType::Engine;
    std::vector<int> costs;
    int currentLevel = 0;
};

class PlayerStatManager final : public Singleton<PlayerStatManager> {
public:
    int GetStat(StatType type) const;
    /// The last value of the stat's table, whatever its level.
    int GetMaximumStat(StatType type) const;
    int GetStatLevel(StatType type) const;
    /// The price of the next level, -1 at the maximum.
    int GetUpgradeCost(UpgradeType upgradeType) const;
    /// Whether the upgrade (not a stat) has reached maxUpgradeLevel.
    bool IsStatMaxed(UpgradeType type) const;
    void UpgradeStat(StatType statType);
    void Upgrade(UpgradeType upgradeType);
    void ResetAllStats();

    void UpgradeHealth();
    void UpgradeShield();
    void UpgradeGasTank();
    void UpgradeEngine();

    // Scene data, set before the object wakes.
    std::vector<StatValues> statValues;
    std::vector<UpgradeCosts> upgradeCosts;
    int maxUpgradeLevel = 5;

protected:
    void Awake() override;

private:
    void SetBasePrices();
    void SetValues();
    StatValues* FindStat(StatType type);
    const StatValues* FindStat(StatType type) const;
    UpgradeCosts* FindUpgrade(UpgradeType type);
    const UpgradeCosts* FindUpgrade(UpgradeType type) const;

    std::map<StatType, int> playerStats;
};
