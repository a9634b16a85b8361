#include <gtest/gtest.h>

#include "tests/vehicle/HealthFixture.h"

namespace vehicle_test {
namespace {

struct DamageCase {
    const char* name;
    int shield, health;
    std::vector<int> hits;
    int wantShield, wantHealth, wantOutOfLife;
    bool shieldBarShown;
};

TEST_F(HealthTest, ShieldTakesDamageBeforeHealth) {
    const DamageCase cases[] = {
        {"beyond the shield", 30, 100, {50}, 0, 80, 0, false},
        {"within the shield", 30, 100, {10}, 20, 100, 0, true},
        {"exactly the shield", 30, 100, {30}, 0, 100, 0, false},
        {"spent shield, then all health", 30, 100, {30, 100}, 0, 0, 1, false},
        {"a hit after death raises nothing", 30, 100, {30, 100, 5}, 0, 0, 1, false},
        {"overkill clamps to zero", 0, 40, {90}, 0, 0, 1, false},
        {"zero damage", 30, 100, {0}, 30, 100, 0, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Reset();
        SetUp();
        Stats({c.health, c.health + 50}, {c.shield, c.shield + 10});
        PlayerHealth* h = Vehicle();
        ReadStats();
        ASSERT_EQ(h->GetCurrentHealth(), c.health);
        for (int d : c.hits) Damage(d);
        EXPECT_EQ(h->GetCurrentShield(), c.wantShield);
        EXPECT_EQ(h->GetCurrentHealth(), c.wantHealth);
        EXPECT_EQ(outOfLife, c.wantOutOfLife);
        EXPECT_EQ(h->IsDead(), c.wantOutOfLife > 0);
        EXPECT_EQ(shieldBar->gameObject()->activeSelf(), c.shieldBarShown);
        outOfLife = 0;
    }
}

TEST_F(HealthTest, BarsShowValueAndLabel) {
    Stats({100}, {40});
    Vehicle();
    Frames(1);
    EXPECT_FLOAT_EQ(healthBar->value(), 1.0f);  // full before the stats arrive
    EXPECT_EQ(healthText->text, "");
    ReadStats();
    EXPECT_EQ(healthText->text, "100/100");
    EXPECT_EQ(shieldText->text, "40/40");
    Damage(10);
    EXPECT_FLOAT_EQ(shieldBar->value(), 0.75f);
    EXPECT_EQ(shieldText->text, "30/40");
    EXPECT_EQ(healthText->text, "100/100");
    Damage(55);
    EXPECT_FLOAT_EQ(healthBar->value(), 0.75f);
    EXPECT_EQ(healthText->text, "75/100");
    EXPECT_FALSE(shieldBar->gameObject()->activeSelf());
    EXPECT_EQ(shieldText->text, "30/40");  // hidden bar keeps its last label
}

TEST_F(HealthTest, ShieldBarNeverShownWithoutShieldStat) {
    Stats({100}, {0});
    PlayerHealth* h = Vehicle();
    EXPECT_TRUE(shieldBar->gameObject()->activeSelf());
    ReadStats();
    EXPECT_FALSE(shieldBar->gameObject()->activeSelf());
    Damage(20);
    EXPECT_EQ(h->GetCurrentHealth(), 80);
    EXPECT_FALSE(shieldBar->gameObject()->activeSelf());
}

TEST_F(HealthTest, DamageBeforeTheStatsEndsTheRunAtOnce) {
    Stats({100}, {30});
    PlayerHealth* h = Vehicle();
    Frames(2);
    Damage(1);
    EXPECT_EQ(outOfLife, 1);
    EXPECT_EQ(h->GetCurrentHealth(), 0);
    ReadStats();  // the stats still arrive, but the vehicle stays dead
    Damage(1);
    EXPECT_EQ(outOfLife, 1);
    EXPECT_EQ(h->GetCurrentHealth(), 100);
}

TEST_F(HealthTest, NoDamageAfterOutOfGas) {
    Stats({100}, {30});
    PlayerHealth* h = Vehicle();
    ReadStats();
    Managers::EventManager::Instance()->ONOnOutOfGas();
    Damage(500);
    EXPECT_EQ(h->GetCurrentHealth(), 100);
    EXPECT_EQ(h->GetCurrentShield(), 30);
    EXPECT_EQ(outOfLife, 0);
}

TEST_F(HealthTest, WonLevelStopsListeningButFailedLevelDoesNot) {
    Stats({100}, {0});
    PlayerHealth* h = Vehicle();
    ReadStats();
    auto* hub = Managers::EventManager::Instance();
    hub->OnONLevelEnd(false);
    Damage(10);
    EXPECT_EQ(h->GetCurrentHealth(), 90);
    hub->OnONLevelEnd(true);
    EXPECT_EQ(hub->OnPlayerTakeDamage.Count(), 0u);
    EXPECT_EQ(hub->OnOutOfGas.Count(), 0u);
    h->TakeDamage(200);  // even a direct hit cannot fail a won run
    EXPECT_EQ(outOfLife, 0);
    EXPECT_FALSE(h->IsDead());
}

TEST_F(HealthTest, TutorialTakesTheHighestStats) {
    Stats({100, 150, 220}, {30, 45, 70});
    PlayerHealth* h = Vehicle(true);
    ReadStats();
    EXPECT_EQ(h->GetMaxHealth(), 220);
    EXPECT_EQ(h->GetCurrentHealth(), 220);
    EXPECT_EQ(h->GetMaxShield(), 70);
    EXPECT_EQ(h->GetCurrentShield(), 70);
}

}  // namespace
}  // namespace vehicle_test
