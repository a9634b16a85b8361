#include "content/PlayerStats.h"

#include "economy/PlayerStatManager.h"

namespace content {

namespace {
// ---- Tuning of the stats, in one place: the value at upgrade levels 0 to 5 ----
constexpr int kMaxUpgradeLevel = 5;
const StatValues kStats[] = {
    {StatType::Health, {100, 140, 180, 230, 290, 360}, 0},  // hit points
    {StatType::Shield, {0, 30, 60, 90, 120, 160}, 0},       // points taken before health
    {StatType::Gas, {170, 230, 300, 380, 470, 560}, 0},     // gas units; about 0.1 a step at top speed
    {StatType::Acceleration, {10, 12, 14, 16, 18, 20}, 0},  // tenths of the way to top speed per second
    {StatType::TopSpeed, {28, 31, 34, 37, 40, 44}, 0},      // units per second
    {StatType::Handling, {1, 1, 1, 1, 1, 1}, 0},            // not read by the driving model
};
// Price tables: only their length matters; the prices come from remote configuration.
const UpgradeType kUpgrades[] = {UpgradeType::Engine, UpgradeType::Durability, UpgradeType::Shield,
                                 UpgradeType::GasTank, UpgradeType::Weapon};
}  // namespace

engine::GameObject* BuildInactivePlayerStatManager() {
    auto* go = engine::GameObject::Create("PlayerStatManager");
    go->SetActive(false);  // the tables are in place before the manager wakes and reads them
    auto* stats = go->AddComponent<PlayerStatManager>();
    stats->maxUpgradeLevel = kMaxUpgradeLevel;
    for (const StatValues& s : kStats) stats->statValues.push_back(s);
    for (UpgradeType u : kUpgrades)
        stats->upgradeCosts.push_back(UpgradeCosts{u, std::vector<int>(kMaxUpgradeLevel), 0});
    return go;
}

PlayerStatManager* CreatePlayerStatManager() {
    if (PlayerStatManager::IsInitialized()) return PlayerStatManager::Instance();
    engine::GameObject* go = BuildInactivePlayerStatManager();
    go->SetActive(true);
    return go->GetComponent<PlayerStatManager>();
}

}  // namespace content
