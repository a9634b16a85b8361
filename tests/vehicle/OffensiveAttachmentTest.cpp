#include "vehicle/OffensiveAttachment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/vehicle/ArsenalFixture.h"

namespace vehicle_test {
namespace {

class TurretTest : public ArsenalTest {
protected:
    /// Active copies of the pool's Basic type.
    int Flying() { return InFlight(pool, ProjectileType::Basic, kPoolSize); }
    /// A fresh engine and scene for the next case of a table, with a pool of `size` Basic projectiles.
    void Afresh(int size = kPoolSize) {
        engine::Runtime::Reset();
        particles.clear();
        SetUp();
        pool = Projectiles({ProjectileType::Basic}, size);
    }
    static constexpr int kPoolSize = 4;
    ProjectilePool* pool = nullptr;
};

TEST_F(TurretTest, TwoTurretsNeverTakeOneMarkedZombie) {
    std::vector<ZombieController*> near{Zombie({3, 1, 4}), Zombie({-3, 1, 5}), Zombie({0, 1, 8})};
    ZombieController* far = Zombie({0, 1, 40});
    OffensiveAttachment* a = Turret({0, 2, 0}, Data());
    OffensiveAttachment* b = Turret({0, 2, -1}, Data());
    AttachmentTargeting* ta = a->GetComponent<AttachmentTargeting>();
    AttachmentTargeting* tb = b->GetComponent<AttachmentTargeting>();

    const AttachmentTargeting::Targets& first = ta->GetTargets(20.0f, 2);
    ASSERT_EQ(first.size(), 2u);
    std::vector<ZombieController*> taken{first[0].get(), first[1].get()};
    const AttachmentTargeting::Targets& second = tb->GetTargets(20.0f, 2);
    ASSERT_EQ(second.size(), 1u);  // only the one left unmarked
    taken.push_back(second[0].get());
    EXPECT_NE(taken[2], taken[0]);
    EXPECT_NE(taken[2], taken[1]);
    EXPECT_EQ(Marked(near), 3);
    EXPECT_FALSE(far->IsTargeted());
    EXPECT_TRUE(ta->GetTargets(20.0f, 5).empty());  // everything in range is marked already
    EXPECT_TRUE(ta->GetTargets(20.0f, 5).empty());
}

TEST_F(TurretTest, NoTargetBeforeTheVehicleIsKnownOrOutsideTheTable) {
    Zombie({0, 1, 3});
    ZombieController* unlisted = Zombie({1, 1, 3}, State::Wandering, false);
    OffensiveAttachment* a = Turret({0, 2, 0}, Data());
    auto* fresh = GameObject::Create("Fresh")->AddComponent<AttachmentTargeting>();
    fresh->zombieLayer = kZombieMask;
    Frames(1);
    EXPECT_TRUE(fresh->GetTargets(20.0f, 3).empty());  // no vehicle announced to it
    const AttachmentTargeting::Targets& t = a->GetComponent<AttachmentTargeting>()->GetTargets(20.0f, 3);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_FALSE(unlisted->IsTargeted());
}

TEST_F(TurretTest, TakesTheFirstUnmarkedZombiesInTheQuerysOrderNotTheNearest) {
    // On both sides of the vehicle, so that the query's order (the broadphase's) and the order of
    // distance differ.
    for (float z : {-12.0f, 15.0f, -4.0f, 8.0f, 3.0f}) Zombie({0, 1, z});
    OffensiveAttachment* a = Turret({0, 2, 0}, Data());
    AttachmentTargeting* targeting = a->GetComponent<AttachmentTargeting>();

    // The query's own order: the same batched overlap around the vehicle.
    NativeArray<OverlapSphereCommand> commands(1, Allocator::TempJob, true);
    NativeArray<ColliderHit> hits(AttachmentTargeting::kMaxHits, Allocator::TempJob, true);
    commands[0] =
        OverlapSphereCommand(player->position(), 20.0f,
                             QueryParameters(kZombieMask, false, QueryTriggerInteraction::UseGlobal, false));
    OverlapSphereCommand::ScheduleBatch(commands, hits, 1, AttachmentTargeting::kMaxHits).Complete();
    std::vector<ZombieController*> reported;
    for (std::size_t i = 0; i < hits.Length(); ++i)
        if (Collider* col = hits[i].collider) reported.push_back(zombiePool->cachedZombies.at(col));
    hits.Dispose();
    commands.Dispose();
    ASSERT_EQ(reported.size(), 5u);
    std::vector<ZombieController*> nearest = reported;
    std::sort(nearest.begin(), nearest.end(), [this](ZombieController* x, ZombieController* y) {
        return Vector3::Distance(x->transform()->position(), player->position()) <
               Vector3::Distance(y->transform()->position(), player->position());
    });

    nearest[0]->set_IsTargeted(true);  // taken by another turret: skipped
    std::vector<ZombieController*> expected;
    for (ZombieController* z : reported)
        if (z != nearest[0] && expected.size() < 3) expected.push_back(z);
    ASSERT_NE(expected, std::vector<ZombieController*>(nearest.begin() + 1, nearest.begin() + 4))
        << "the layout must tell the two orders apart";
    const AttachmentTargeting::Targets& taken = targeting->GetTargets(20.0f, 3);
    ASSERT_EQ(taken.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(taken[i].get(), expected[i]) << i;
}

TEST_F(TurretTest, FiresOnAfterTheVehicleIsDestroyedOrTheLevelEnds) {
    struct Case {
        const char* what;
        void (*raise)(Managers::EventManager*);
    };
    const Case cases[] = {
        {"out of life", [](Managers::EventManager* h) { h->ONOnOutOfLife(); }},
        {"level won", [](Managers::EventManager* h) { h->OnONLevelEnd(true); }},
        {"level lost", [](Managers::EventManager* h) { h->OnONLevelEnd(false); }},
        {"level complete", [](Managers::EventManager* h) { h->OnONLevelComplete(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        std::vector<ZombieController*> ahead{Zombie({0, 1, 8}), Zombie({1, 1, 9})};
        OffensiveAttachment* turret = Turret({0, 2, 0}, Data(1, 0.2f, 25.0f, 40.0f));
        c.raise(hub);
        Frames(90);
        EXPECT_EQ(Dead(ahead), 2) << "only running out of gas stops a turret";
        EXPECT_FALSE(turret->IsOutOfGas());
    }
}

TEST_F(TurretTest, FiresOnTheTimerFromEachMuzzleInTurn) {
    pool = Projectiles({ProjectileType::Basic}, kPoolSize);
    std::vector<ZombieController*> ahead;
    for (int i = 0; i < 4; ++i) ahead.push_back(Zombie({0, 1, 18.0f + static_cast<float>(i)}));
    OffensiveAttachment* turret =
        Turret({0, 1, 0}, Data(1, 0.5f, 25.0f, 2.0f), 3);  // slow shots stay in flight
    const float due = turret->NextAttackTime();
    for (int f = 0; f < 60 && Flying() == 0; ++f) Frames(1);
    EXPECT_GT(Time::time(), due);
    EXPECT_LE(Time::time() - 1.0f / 60.0f, due + 1e-4f) << "no shot before the rate has passed";
    // The first frame after the timer: straight ahead, no turn, the shot leaves at once.
    EXPECT_EQ(Flying(), 1);
    EXPECT_EQ(turret->BarrelIndex(), 1);
    const std::vector<int> expected{2, 0, 1};
    for (int want : expected) {
        const int before = Flying();
        Frames(31);  // 0.52 s
        EXPECT_EQ(Flying(), before + 1);
        EXPECT_EQ(turret->BarrelIndex(), want);
    }
    EXPECT_EQ(Marked(ahead), 4);
}

TEST_F(TurretTest, TurnsAboutTheVerticalAxisOnlyAndShootsWhenAimed) {
    pool = Projectiles({ProjectileType::Basic}, kPoolSize);
    ZombieController* z = Zombie({-10, 0, 10});
    OffensiveAttachment* turret = Turret({0, 3, 0}, Data(1, 0.1f, 25.0f, 1.0f));
    Transform* head = turret->rotationPart.get();
    int frames = 0;
    while (Flying() == 0 && frames < 60) {
        Frames(1);
        ++frames;
        if (Flying() == 0) {
            EXPECT_GT(Quaternion::Angle(head->rotation(), Quaternion::LookRotation({-1, 0, 1})), 0.0f);
            if (frames > 8) {
                EXPECT_FALSE(turret->CanAttack()) << "turning";
            }
        }
    }
    ASSERT_EQ(Flying(), 1);
    EXPECT_TRUE(turret->CanAttack());
    EXPECT_NEAR(Quaternion::Angle(head->rotation(), Quaternion::LookRotation({-1, 0, 1})), 0.0f, 0.01f);
    EXPECT_NEAR(head->up().y, 1.0f, 1e-4f);
    EXPECT_TRUE(z->IsTargeted());
}

TEST_F(TurretTest, NoShotLeavesTheTurret) {
    struct Case {
        const char* what;
        bool inGarage;
        int framesBeforeGas;  // -1: never out of gas
        bool targetBehind;
    };
    const Case cases[] = {
        {"display vehicle in the garage", true, -1, false},
        {"out of gas before the first shot", false, 2, false},
        {"out of gas in the middle of a turn", false, 33, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Afresh();
        ZombieController* z = Zombie({0, 1, c.targetBehind ? -8.0f : 8.0f});
        OffensiveAttachment* turret = Turret({0, 2, 0}, Data(1, 0.5f), 1, c.inGarage);
        for (int f = 0; f < 180; ++f) {
            if (f == c.framesBeforeGas) {
                if (c.targetBehind) {
                    ASSERT_FALSE(turret->CanAttack()) << "the turn has begun";
                }
                hub->ONOnOutOfGas();
            }
            Frames(1);
        }
        EXPECT_EQ(Flying(), 0);
        EXPECT_NE(z->GetCurrentState(), State::Dead);
        EXPECT_EQ(z->IsTargeted(), c.targetBehind);  // an abandoned turn keeps its mark
    }
}

TEST_F(TurretTest, WithoutAFreeProjectileTheShotIsAbandonedAndItsMarksReleased) {
    pool = Projectiles({ProjectileType::Basic}, 1);
    ZombieController* first = Zombie({0, 1, 19});
    OffensiveAttachment* a = Turret({0, 1, 0}, Data(1, 0.2f, 25.0f, 1.0f));  // its shot stays in flight
    Frames(30);
    ASSERT_EQ(InFlight(pool, ProjectileType::Basic, 1), 1);
    ASSERT_TRUE(first->IsTargeted());

    std::vector<ZombieController*> others{Zombie({2, 1, 5}), Zombie({-2, 1, 5})};
    OffensiveAttachment* b = Turret({0, 1, 0}, Data(2, 0.2f, 25.0f, 1.0f));
    Frames(30);  // b tries every frame and gives up every frame
    EXPECT_EQ(Marked(others), 0);
    EXPECT_TRUE(b->CanAttack());
    // A type the pool has no copies of is abandoned the same way.
    AttachmentData rockets = Data(2, 0.2f);
    rockets.projectileType = ProjectileType::Explosive;
    Turret({0, 1, 0}, rockets);
    Frames(30);
    EXPECT_EQ(Marked(others), 0);
    EXPECT_TRUE(a->CanAttack());
}

TEST_F(TurretTest, TwoTurretsTurningAtOnceNeverLaunchTheSameProjectile) {
    for (int size : {2, 1}) {
        SCOPED_TRACE(testing::Message() << size << " copies");
        Afresh(size);
        std::vector<ZombieController*> behind{Zombie({1, 1, -15}), Zombie({-1, 1, -15})};
        // Both start in the same frame, both turn for several frames, both picked the same free copy.
        auto* a = GameObject::Create("Both");
        a->SetActive(false);
        OffensiveAttachment* ta = nullptr;
        OffensiveAttachment* tb = nullptr;
        for (OffensiveAttachment** t : {&ta, &tb}) {
            auto* go = GameObject::Create("Turret", a->transform());
            auto* head = GameObject::Create("Head", go->transform());
            *t = go->AddComponent<OffensiveAttachment>();
            (*t)->attachmentData = Data(1, 0.3f, 25.0f, 1.0f);
            (*t)->rotationPart = head->transform();
            go->AddComponent<AttachmentTargeting>()->zombieLayer = kZombieMask;
        }
        a->SetActive(true);
        Frames(1);
        for (OffensiveAttachment* t : {ta, tb}) t->GetComponent<AttachmentTargeting>()->CachePlayer(player);
        Frames(60);
        EXPECT_EQ(InFlight(pool, ProjectileType::Basic, size), size);
        // With one copy the second shot has nothing to fire and lets its zombie go.
        EXPECT_EQ(Marked(behind), size);
    }
}

}  // namespace
}  // namespace vehicle_test
