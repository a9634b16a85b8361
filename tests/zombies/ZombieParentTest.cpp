#include <gtest/gtest.h>

#include "ZombieLevelFixture.h"
#include "economy/LevelStats.h"

namespace zombie_test {

using ZombieParentTest = ZombieLevelTest;

TEST_F(ZombieParentTest, ALevelStartsItsCountersAtZeroAndReportsItsSpawnPointsLater) {
    LevelStats::AddDeadZombie();
    LevelStats::SetDistanceTraveled(0.5f);
    LoadLevel({0, 0, 20}, 10, 4);
    Frames(1);
    EXPECT_EQ(LevelStats::DeadZombieCount(), 0);
    EXPECT_EQ(LevelStats::DistanceTraveled(), 0);
    EXPECT_TRUE(events.totals.empty());
    RunFor(0.05f);
    EXPECT_TRUE(events.totals.empty());
    RunFor(0.1f);
    EXPECT_EQ(events.totals, std::vector<int>{4}) << "spawn points, not zombies";
}

TEST_F(ZombieParentTest, DamageRangesIncludeBothEnds) {
    LoadLevel();
    for (ZombieParent::IntRange r : {ZombieParent::IntRange{1, 50}, {4, 6}, {9, 9}}) {
        parent->damageGivenRange = r;
        parent->vehicleDamageTakenRange = r;
        bool low = false, high = false;
        for (int i = 0; i < 400; ++i) {
            for (int d : {parent->GetDamageRange(), parent->GetVehicleDamageRange()}) {
                EXPECT_GE(d, r.x);
                EXPECT_LE(d, r.y);
                low |= d == r.x;
                high |= d == r.y;
            }
        }
        EXPECT_TRUE(low && high) << r.x << ".." << r.y;
    }
    parent->chasingDistance = 17;
    EXPECT_FLOAT_EQ(parent->GetChasingDistance(), 17.0f);
}

TEST_F(ZombieParentTest, EachGroupShowsOnePartAndTheHeadBecomesTheVisibilityProbe) {
    LoadLevel();
    for (int n : {0, 1, 4}) {
        SCOPED_TRACE(n);
        auto* group = GameObject::Create("Group");
        group->SetActive(false);
        for (int i = 0; i < n; ++i) GameObject::Create("Part", group->transform());
        group->AddComponent<ZombiePartRandomizer>();
        group->SetActive(true);
        int shown = 0;
        for (int i = 0; i < n; ++i)
            shown += group->transform()->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, n == 0 ? 0 : 1);
    }

    // A zombie built without heads has no probe: it is never seen, so it never wakes.
    GameObject* tpl = BuildTemplate({});
    Transform* heads = tpl->transform()->GetChild(0)->GetChild(2);
    while (heads->childCount() > 0) heads->GetChild(0)->SetParent(nullptr);
    GameObject* copy = GameObject::Instantiate(tpl);
    copy->SetActive(true);
    auto* headless = copy->GetComponent<ZombieController>();
    headless->CacheComponents();
    copy->SetActive(false);
    ZombieController* zc = Spawn({0, 0, 15});
    Arm(headless, {1, 0, 15});
    LookAt({0, 1.7f, 15});
    RunFor(1.0f);
    EXPECT_EQ(zc->GetCurrentState(), State::Chasing);
    EXPECT_EQ(headless->GetCurrentState(), State::Wandering);
}

}  // namespace zombie_test
