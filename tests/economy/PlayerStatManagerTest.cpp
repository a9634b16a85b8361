/*
 * Tests how upgrade levels, stat values and prices hang together and how they survive in the save
 * store. Each test first brings the remote values in through StartUp, may then save some levels,
 * and only then creates the manager, which works out its prices and loads its levels at that
 * moment. Upgrades after that change the tables and the store together. A counter on the
 * OnSetCosts event records how often listeners are told about prices.
 */
#include "economy/PlayerStatManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "EconomyFixture.h"
#include "economy/ResourceManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/StoreKeys.h"

using economy_test::EconomyTest;
using engine::SaveStore;

namespace {

// Listed in the order of the price rows and of the firstPrices arrays below, so the same index
// fits all of them.
constexpr UpgradeType kUpgrades[] = {UpgradeType::Engine, UpgradeType::Durability, UpgradeType::Shield,
                                     UpgradeType::GasTank, UpgradeType::Weapon};
constexpr StatType kStats[] = {StatType::Health,       StatType::Shield,   StatType::Gas,
                               StatType::Acceleration, StatType::TopSpeed, StatType::Handling};

using testing_support::KeyOf;
using testing_support::kStatKeys;
using testing_support::kUpgradeKeys;
using testing_support::StatKey;
using testing_support::UpgradeKey;

class PlayerStatManagerTest : public EconomyTest {
protected:
    // Start-up has to finish before a manager exists, because prices are computed once from the
    // remote values in force at its creation. The counter is subscribed here, so each test resets
    // it where it needs a count from zero.
    void SetUp() override {
        EconomyTest::SetUp();
        StartUp();  // the manager is created after the start-up activation
        Managers::EventManager::Instance()->OnSetCosts.Subscribe<&PlayerStatManagerTest::CountSetCosts>(this);
    }
    void CountSetCosts() { ++setCosts; }

    /// The manager as a scene carries it: stat i has values 10*i + level, and six prices per upgrade.
    PlayerStatManager* Create() {
        auto* go = engine::GameObject::Create("PlayerStatManager");
        // The object stays inactive while the tables are filled. The manager sets itself up when
        // it is activated at the end, and with an active object that would happen while the tables
        // were still empty.
        go->SetActive(false);
        auto* m = go->AddComponent<PlayerStatManager>();
        for (StatType s : kStats) {
            StatValues v{s, {}, 0};
            // Six entries, for levels 0 to 5. The stat with enum value 2 gets 301 at level 0 and
            // 306 at level 5, so no two stats share a value and a mix-up shows at once.
            for (int level = 0; level <= 5; ++level)
                v.values.push_back(100 * (static_cast<int>(s) + 1) + level);
            m->statValues.push_back(v);
        }
        // The manager must replace every one of these prices. -7 cannot come out of the
        // calculation, so an entry left alone would stand out in the comparisons.
        for (UpgradeType u : kUpgrades) m->upgradeCosts.push_back({u, std::vector<int>(6, -7), 0});
        go->SetActive(true);
        return m;
    }
    // Must use the same formula as the tables filled in Create.
    static int ValueAt(StatType s, int level) { return 100 * (static_cast<int>(s) + 1) + level; }

    /// Every price of the manager's tables, by upgrade.
    static std::vector<std::vector<int>> Prices(PlayerStatManager* m) {
        std::vector<std::vector<int>> out;
        for (const auto& u : m->upgradeCosts) out.push_back(u.costs);
        return out;
    }

    int setCosts = 0;
};

// Each price is the base times 1.75 to the power of the index, and just the result is rounded. For
// the engine, 30 * 1.75 * 1.75 = 91.875 gives 92, whereas going on from the rounded 52 would give
// 91. Exact halves go to the even neighbour, which is why 52.5 falls to 52 and 87.5 rises to 88.
TEST_F(PlayerStatManagerTest, PriceTableWithTheDefaultRemoteValues) {
    PlayerStatManager* m = Create();
    // Rows: Engine, Durability, Shield, GasTank, Weapon; columns: costs index 0..5.
    const std::vector<std::vector<int>> expected = {
        {30, 52, 92, 161, 281, 492},     // 52.5 -> 52
        {60, 105, 184, 322, 563, 985},   //
        {50, 88, 153, 268, 469, 821},    // 87.5 -> 88
        {40, 70, 122, 214, 375, 657},    // 122.5 -> 122
        {70, 122, 214, 375, 657, 1149},  // 122.5 -> 122
    };
    EXPECT_EQ(Prices(m), expected);
}

TEST_F(PlayerStatManagerTest, PricesFollowTheRemoteValuesAtCreationOnly) {
    struct Case {
        const char* json;
        std::vector<int> engineCosts;
    };
    // The published multiplier is divided by 100, so 100000000 means a factor of 1000000: 30
    // becomes 30000000, and the next step, far beyond 32 bits, stays at the largest int. A refused
    // multiplier falls back to 1.75, which gives the default engine row again.
    const Case cases[] = {
        {R"({"CostMultiplier": 200, "EngineBasePrice": 10})", {10, 20, 40, 80, 160, 320}},
        {R"({"CostMultiplier": 150, "EngineBasePrice": 5})",
         {5, 8, 11, 17, 25, 38}},  // 7.5 -> 8, 11.25, 16.875, 25.3125, 37.96875
        {R"({"CostMultiplier": 101, "EngineBasePrice": 0})", {0, 0, 0, 0, 0, 0}},
        // Extreme values saturate at the largest int rather than wrapping.
        {R"({"CostMultiplier": 100000000, "EngineBasePrice": 30})",
         {30, 30000000, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {R"({"CostMultiplier": 2147483647, "EngineBasePrice": 4294967295})",
         {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        // Refused values keep the built-in ones: no negative, alternating or free prices.
        {R"({"CostMultiplier": -100000000, "EngineBasePrice": 30})", {30, 52, 92, 161, 281, 492}},
        {R"({"CostMultiplier": -175, "EngineBasePrice": -30})", {30, 52, 92, 161, 281, 492}},
        {R"({"CostMultiplier": 0, "EngineBasePrice": 30})", {30, 52, 92, 161, 281, 492}},
        {R"({"CostMultiplier": 100, "EngineBasePrice": 30})", {30, 52, 92, 161, 281, 492}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Manager and client are reset before each text, and a new PlayerStatManager is created
        // after StartUp, since an existing one would keep the prices it has.
        FirebaseManager::ResetState();
        engine::RemoteConfig::DefaultInstance().Reset();
        Publish(c.json);
        StartUp();
        PlayerStatManager* m = Create();
        EXPECT_EQ(m->upgradeCosts[0].costs, c.engineCosts);
    }
}

// With an empty store, the current value is the first entry of each table, the maximum is the last
// one, and the price on offer is the one at index 0.
TEST_F(PlayerStatManagerTest, AFirstLaunchStartsEverythingAtLevelZero) {
    PlayerStatManager* m = Create();
    for (StatType s : kStats) {
        EXPECT_EQ(m->GetStat(s), ValueAt(s, 0));
        EXPECT_EQ(m->GetStatLevel(s), 0);
        EXPECT_EQ(m->GetMaximumStat(s), ValueAt(s, 5));
    }
    const int firstPrices[] = {30, 60, 50, 40, 70};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m->GetUpgradeCost(kUpgrades[i]), firstPrices[i]);
        EXPECT_FALSE(m->IsStatMaxed(kUpgrades[i]));
    }
}

// Stat levels and upgrade levels are saved under separate keys and loaded independently. Shield
// progress 2 selects the price at index 2, 50 * 1.75 * 1.75 = 153.125, so 153.
TEST_F(PlayerStatManagerTest, SavedLevelsAreLoadedAtCreation) {
    SaveStore::Save("StatTopSpeed", 3);
    SaveStore::Save("UpgradeProgressShield", 2);
    PlayerStatManager* m = Create();
    EXPECT_EQ(m->GetStat(StatType::TopSpeed), ValueAt(StatType::TopSpeed, 3));
    EXPECT_EQ(m->GetStatLevel(StatType::TopSpeed), 3);
    EXPECT_EQ(m->GetUpgradeCost(UpgradeType::Shield), 153);
}

TEST_F(PlayerStatManagerTest, EveryLevelIsReadAndWrittenUnderItsLiteralKey) {
    // The levels run 1, 2, 3, 1, 2, 3 by enum value. Neighbours differ, so swapped keys are
    // noticed; none is 0, which is also the level without a saved value; and none is 5, so every
    // upgrade still has room to rise.
    for (const StatKey& k : kStatKeys) SaveStore::Save(k.key, 1 + static_cast<int>(k.stat) % 3);
    for (const UpgradeKey& k : kUpgradeKeys) SaveStore::Save(k.key, 1 + static_cast<int>(k.upgrade) % 3);
    PlayerStatManager* m = Create();
    for (const StatKey& k : kStatKeys) {
        const int level = 1 + static_cast<int>(k.stat) % 3;
        EXPECT_EQ(m->GetStatLevel(k.stat), level) << k.key;
        EXPECT_EQ(m->GetStat(k.stat), ValueAt(k.stat, level)) << k.key;
    }
    for (const UpgradeCosts& u : m->upgradeCosts)
        EXPECT_EQ(u.currentLevel, 1 + static_cast<int>(u.upgradeType) % 3) << KeyOf(u.upgradeType);

    // Each upgrade is bought once, so its own key must go up by one and end between 2 and 4.
    for (const UpgradeKey& k : kUpgradeKeys) m->Upgrade(k.upgrade);
    // The -1 passed to Load is not a possible level, so it cannot be mistaken for a saved one.
    for (const UpgradeKey& k : kUpgradeKeys)
        EXPECT_EQ(SaveStore::Load(k.key, -1), 2 + static_cast<int>(k.upgrade) % 3) << k.key;
    for (const StatKey& k : kStatKeys) {
        // Handling has no upgrade; the engine raises both acceleration and top speed.
        const int raised = k.stat == StatType::Handling ? 0 : 1;
        EXPECT_EQ(SaveStore::Load(k.key, -1), 1 + static_cast<int>(k.stat) % 3 + raised) << k.key;
    }
}

TEST_F(PlayerStatManagerTest, BuyingAnUpgradeRaisesItsStatsAndSavesEveryLevel) {
    // All three keys start at 2, so that one purchase must move the upgrade and both of its stats
    // to 3 together.
    for (const char* key : {"UpgradeProgressEngine", "StatAcceleration", "StatTopSpeed"})
        SaveStore::Save(key, 2);
    PlayerStatManager* m = Create();
    m->Upgrade(UpgradeType::Engine);
    EXPECT_EQ(SaveStore::Load("UpgradeProgressEngine", -1), 3);
    EXPECT_EQ(SaveStore::Load("StatAcceleration", -1), 3);
    EXPECT_EQ(SaveStore::Load("StatTopSpeed", -1), 3);
    EXPECT_EQ(m->GetStat(StatType::Acceleration), ValueAt(StatType::Acceleration, 3));
    EXPECT_EQ(m->GetStat(StatType::TopSpeed), ValueAt(StatType::TopSpeed, 3));
    EXPECT_EQ(m->GetUpgradeCost(UpgradeType::Engine), 161);
    // The event fires once for each stat the upgrade touches, and the engine touches two. An
    // upgrade without a stat, such as the weapon, still fires it once.
    EXPECT_EQ(setCosts, 2);

    struct Case {
        UpgradeType upgrade;
        const char* statKey;  // nullptr: no stat
        int events;
    };
    // The durability upgrade feeds the health stat, so the two keys do not share a name. These
    // upgrades start from an empty store and must each reach level 1.
    const Case cases[] = {{UpgradeType::Durability, "StatHealth", 1},
                          {UpgradeType::Shield, "StatShield", 1},
                          {UpgradeType::GasTank, "StatGas", 1},
                          {UpgradeType::Weapon, nullptr, 1}};
    for (const Case& c : cases) {
        setCosts = 0;
        m->Upgrade(c.upgrade);
        EXPECT_EQ(setCosts, c.events) << ToString(c.upgrade);
        EXPECT_EQ(SaveStore::Load(KeyOf(c.upgrade), -1), 1);
        if (c.statKey) {
            EXPECT_EQ(SaveStore::Load(c.statKey, -1), 1) << c.statKey;
        }
    }
    EXPECT_EQ(m->GetStatLevel(StatType::Handling), 0);
    // The absent key also shows that creating the manager and buying upgrades do not write levels
    // that have not changed.
    EXPECT_FALSE(SaveStore::KeyExists("StatHandling"));
}

TEST_F(PlayerStatManagerTest, AtTheMaximumNothingRisesButTheCostsEventStillFires) {
    PlayerStatManager* m = Create();
    for (int i = 0; i < 5; ++i) m->Upgrade(UpgradeType::Engine);
    // Five purchases lead from level 0 to 5. The table does hold a sixth price, 492, but at the
    // top level the answer is -1, which callers must treat as nothing left to buy and not as a
    // price.
    EXPECT_EQ(m->GetUpgradeCost(UpgradeType::Engine), -1);
    EXPECT_TRUE(m->IsStatMaxed(UpgradeType::Engine));
    ClearLog();
    setCosts = 0;
    m->Upgrade(UpgradeType::Engine);
    EXPECT_EQ(SaveStore::Load("UpgradeProgressEngine", -1), 5);
    EXPECT_EQ(m->GetStat(StatType::TopSpeed), ValueAt(StatType::TopSpeed, 5));
    // Both engine stats are at their top, so the extra purchase logs one line for each, in the
    // order they are handled, and still fires the event twice.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Stat Acceleration is already at max level.",
                                               "Stat TopSpeed is already at max level."}));
    EXPECT_EQ(setCosts, 2);

    // The weapon has no stat that could be at its maximum, so its extra purchase is silent, yet
    // listeners are told once.
    for (int i = 0; i < 5; ++i) m->Upgrade(UpgradeType::Weapon);
    ClearLog();
    setCosts = 0;
    m->Upgrade(UpgradeType::Weapon);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(setCosts, 1);
}

TEST_F(PlayerStatManagerTest, ResetPutsEverythingBackAndLeavesTheCoins) {
    SaveStore::Save("TotalCoin", 77);
    PlayerStatManager* m = Create();
    // Brings all five upgrades to level 5, so the reset has something to undo in every row except
    // Handling.
    for (int i = 0; i < 5; ++i)
        for (UpgradeType u : kUpgrades) m->Upgrade(u);
    setCosts = 0;
    m->ResetAllStats();
    // The reset does not announce itself through this event, so whatever shows prices has to be
    // refreshed by other means.
    EXPECT_EQ(setCosts, 0);
    for (StatType s : kStats) {
        EXPECT_EQ(m->GetStat(s), ValueAt(s, 0));
        EXPECT_EQ(m->GetStatLevel(s), 0);
        // The keys are removed, not set to 0, which leaves the store as it is on a first launch.
        EXPECT_FALSE(SaveStore::KeyExists(KeyOf(s)));
    }
    const int firstPrices[] = {30, 60, 50, 40, 70};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(SaveStore::KeyExists(KeyOf(kUpgrades[i])));
        EXPECT_FALSE(m->IsStatMaxed(kUpgrades[i]));
        EXPECT_EQ(m->GetUpgradeCost(kUpgrades[i]), firstPrices[i]);
    }
    // The reset removes the keys of the stats and upgrades one by one rather than emptying the
    // store, so the saved coins stay.
    EXPECT_EQ(SaveStore::Load("TotalCoin", -1), 77);
}

TEST_F(PlayerStatManagerTest, MisuseIsLoggedWithTheMessagesAndChangesNothing) {
    PlayerStatManager* m = Create();
    // Index 5 is Handling, the last entry of kStats. The reset that follows has to cope with a
    // stat that has no row.
    m->statValues.erase(m->statValues.begin() + 5);  // no Handling row from here on
    m->ResetAllStats();
    auto* empty = engine::GameObject::Create("Other")->AddComponent<PlayerStatManager>();  // a duplicate
    ClearLog();
    // This manager has no rows at all. A stat that is not found answers 0 and leaves one log line.
    EXPECT_EQ(empty->GetStat(StatType::Gas), 0);
    setCosts = 0;
    // 7 lies outside the five upgrade types. The call is logged with the bare number and must not
    // fire the event, unlike a purchase at the maximum.
    m->Upgrade(static_cast<UpgradeType>(7));
    EXPECT_EQ(setCosts, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Stat Gas not found in player stats.",
                                               "Upgrade type 7 not recognized."}));
}

}  // namespace
