#include "vehicle/Projectile.h"

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/vehicle/ArsenalFixture.h"

namespace vehicle_test {
namespace {

class ProjectileTest : public ArsenalTest {
protected:
    /// A free copy placed at `at` and sent at `targets`.
    Projectile* Fire(ProjectilePool* pool, Vector3 at, const std::vector<ZombieController*>& targets,
                     float speed, bool explode = false, float radius = 0.0f,
                     ProjectileType type = ProjectileType::Basic) {
        Projectile* p = pool->GetProjectile(type);
        if (!p) return nullptr;
        p->transform()->set_position(at);
        p->gameObject()->SetActive(true);
        Projectile::Targets list(targets.begin(), targets.end());
        p->Activate(list, speed, explode, radius);
        return p;
    }
    void FramesUntilFree(Projectile* p, int most = 600) {
        for (int i = 0; i < most && p->gameObject()->activeSelf(); ++i) Frames(1);
    }
};

TEST_F(ProjectileTest, PoolsHoldPoolSizeCopiesOfEachTemplateAndNeverGrow) {
    ProjectilePool* pool =
        Projectiles({ProjectileType::Explosive, ProjectileType::Basic, ProjectileType::Basic}, 25);
    EXPECT_EQ(ProjectilePool::instance.get(), pool);
    EXPECT_EQ(Free(pool, ProjectileType::Explosive), 25);
    EXPECT_EQ(Free(pool, ProjectileType::Basic), 50);  // two templates of one type share a list
    EXPECT_EQ(pool->GetProjectile(ProjectileType::Laser), nullptr);
    std::vector<Projectile*> taken;
    while (Projectile* p = pool->GetProjectile(ProjectileType::Explosive)) {
        EXPECT_EQ(p->transform()->parent(), pool->transform());
        p->gameObject()->SetActive(true);
        taken.push_back(p);
    }
    EXPECT_EQ(taken.size(), 25u);  // the 26th request gets none
    EXPECT_EQ(pool->transform()->childCount(), 75);
}

TEST_F(ProjectileTest, VisitsItsTargetsInOrderAndExplodesOnlyAtTheFirst) {
    ProjectilePool* pool = Projectiles({ProjectileType::Explosive}, 2);
    ZombieController* a = Zombie({0, 0, 10});
    ZombieController* b = Zombie({10, 0, 10});
    ZombieController* c = Zombie({10, 0, 0});
    ZombieController* nearA = Zombie({1.5f, 0, 10});
    ZombieController* nearB = Zombie({10, 0, 11.5f});
    Projectile* p = Fire(pool, {0, 2, 0}, {a, b, c}, 40.0f, true, 3.0f, ProjectileType::Explosive);
    ASSERT_NE(p, nullptr);
    FramesUntilFree(p);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->transform()->parent(), pool->transform());
    for (ZombieController* z : {a, b, c, nearA}) EXPECT_EQ(z->GetCurrentState(), State::Dead);
    EXPECT_NE(nearB->GetCurrentState(), State::Dead);
    ASSERT_EQ(particles.size(), 3u);
    const ZombieController* targets[] = {a, b, c};
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 at = targets[i]->transform()->position() + Vector3{0, 1, 0};  // one unit above its feet
        EXPECT_EQ(particles[i].type, ProjectileType::Explosive);
        EXPECT_LT(Vector3::Distance(particles[i].at, at), 0.45f) << i;
    }
}

TEST_F(ProjectileTest, ATargetKilledBeforeTheShotArrivesIsSkippedAtOnce) {
    ProjectilePool* pool = Projectiles({ProjectileType::Basic}, 1);
    ZombieController* a = Zombie({0, 0, 20});
    ZombieController* b = Zombie({0, 0, 30});
    Projectile* p = Fire(pool, {0, 2, 0}, {a, b}, 10.0f);
    Frames(5);
    a->GetShot();  // killed by something else while the shot is still far away
    const int killsBefore = Projectile::KillCount();
    Frames(1);
    EXPECT_EQ(p->transform()->parent(), b->transform());  // on to the next in the same step
    EXPECT_TRUE(particles.empty());
    FramesUntilFree(p);
    EXPECT_EQ(b->GetCurrentState(), State::Dead);
    EXPECT_EQ(particles.size(), 1u);
    EXPECT_EQ(Projectile::KillCount(), killsBefore + 1);

    // A shot whose only target dies returns to its pool right away.
    ZombieController* lone = Zombie({0, 0, 25});
    p = Fire(pool, {0, 2, 0}, {lone}, 10.0f);
    Frames(2);
    lone->GetShot();
    Frames(1);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(particles.size(), 1u);
}

TEST_F(ProjectileTest, AShotAlreadyWithinArrivalHitsThoughItsTargetDiedMeanwhile) {
    ProjectilePool* pool = Projectiles({ProjectileType::Explosive}, 1);
    ZombieController* target = Zombie({0, 0, 10});
    ZombieController* beside = Zombie({1.5f, 0, 10});
    ZombieController* next = Zombie({0, 0, 30});
    Frames(1);  // a frame's delta for the step inside Activate
    // 0.6 above the goal; the first step, inside Activate, flies 0.3 of it: within arrival, no hit yet.
    const Vector3 start = target->transform()->TransformPoint({0, 1.6f, 0});
    Projectile* p = Fire(pool, start, {target, next}, 0.3f * 60.0f, true, 3.0f, ProjectileType::Explosive);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->transform()->parent(), target->transform());
    ASSERT_LT((p->transform()->localPosition() - Vector3{0, 1, 0}).sqrMagnitude(),
              Projectile::kArrivalSqrDistance);
    EXPECT_TRUE(particles.empty());
    target->GetShot();  // killed by something else between the two steps
    Frames(1);
    // Arrival is tested before the target's state: the hit, its explosion and its effect all happen.
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_LT(Vector3::Distance(particles[0].at, target->transform()->TransformPoint({0, 1, 0})), 0.45f);
    EXPECT_EQ(beside->GetCurrentState(), State::Dead) << "the explosion reaches the zombies around it";
    EXPECT_EQ(p->transform()->parent(), next->transform());
}

TEST_F(ProjectileTest, AnExplosionKillsEveryZombieInItsRadiusAndNoOther) {
    ProjectilePool* pool = Projectiles({ProjectileType::Explosive}, 1);
    Projectile* p = pool->GetProjectile(ProjectileType::Explosive);
    p->transform()->set_position({0, 1, 0});
    struct Case {
        Vector3 at;  // capsule centre; radius 0.4, so it reaches 0.4 closer
        bool dies;
    };
    const Case cases[] = {{{0, 1, 0}, true},       {{2.5f, 1, 0}, true},  {{0, 1, -3.3f}, true},
                          {{2.2f, 1, 2.2f}, true}, {{3.5f, 1, 0}, false}, {{0, 1, 4}, false},
                          {{2.7f, 1, 2.7f}, false}};
    std::vector<ZombieController*> zs;
    for (const Case& c : cases) zs.push_back(Zombie(c.at));
    auto* crate = GameObject::Create("Crate");  // on the zombie layer but no zombie
    crate->layer = kZombieLayer;
    crate->AddComponent<BoxCollider>();
    p->Explosion(3.0f);
    for (std::size_t i = 0; i < zs.size(); ++i)
        EXPECT_EQ(zs[i]->GetCurrentState() == State::Dead, cases[i].dies)
            << "zombie at " << cases[i].at.x << ", " << cases[i].at.z;
}

TEST_F(ProjectileTest, AnExplosionSeesAtMostTwentyColliders) {
    ProjectilePool* pool = Projectiles({ProjectileType::Explosive}, 1);
    Projectile* p = pool->GetProjectile(ProjectileType::Explosive);
    std::vector<ZombieController*> crowd;
    for (int i = 0; i < 26; ++i) crowd.push_back(Zombie({0.1f * static_cast<float>(i), 1, 0}));
    p->Explosion(2.0f);
    EXPECT_EQ(Dead(crowd), Projectile::kExplosionSlots);
}

TEST_F(ProjectileTest, AShotInFlightGoesDownWithItsPool) {
    ProjectilePool* pool = Projectiles({ProjectileType::Basic}, 1);
    ZombieController* z = Zombie({0, 0, 40});
    Projectile* p = Fire(pool, {0, 2, 0}, {z}, 5.0f);
    Frames(2);
    ASSERT_EQ(p->transform()->parent(), z->transform());
    const engine::Ref<Projectile> shot(p);
    z->gameObject()->SetActive(false);  // back in the zombie pool, as before a scene change
    Object::Destroy(pool->gameObject());
    Frames(2);
    EXPECT_FALSE(shot) << "it would wake up with the zombie in the next level";
    EXPECT_EQ(ProjectilePool::instance.get(), nullptr);
}

TEST_F(ProjectileTest, ImpactEffectsPlayFromTheStartAndFreeThemselves) {
    ParticlePool* effects = Effects({ProjectileType::Basic}, 2, 0.5f);
    Frames(1);  // built when it starts
    std::vector<ImpactParticle*> copies;
    effects->GetComponentsInChildren(copies, true);
    ASSERT_EQ(copies.size(), 2u);

    hub->ONOnPlayParticle(ProjectileType::Explosive, {1, 2, 3});  // no template of that type: nothing
    for (ImpactParticle* c : copies) EXPECT_FALSE(c->gameObject()->activeSelf());

    auto* system = copies[0]->GetComponent<ParticleSystem>();
    const int plays = system->playCount();
    for (int i = 0; i < 3; ++i) hub->ONOnPlayParticle(ProjectileType::Basic, {static_cast<float>(i), 0, 0});
    EXPECT_TRUE(copies[0]->gameObject()->activeSelf());
    EXPECT_TRUE(copies[1]->gameObject()->activeSelf());
    EXPECT_EQ(copies[0]->transform()->position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(copies[1]->transform()->position(), (Vector3{1, 0, 0}));  // the third hit found none free
    EXPECT_TRUE(system->isEmitting());
    EXPECT_EQ(system->playCount(), plays + 2) << "started by its activation, then again from the beginning";

    Frames(25);  // 0.42 s
    EXPECT_TRUE(copies[0]->gameObject()->activeSelf());
    Frames(10);
    EXPECT_FALSE(copies[0]->gameObject()->activeSelf());
    EXPECT_FALSE(copies[1]->gameObject()->activeSelf());
    hub->ONOnPlayParticle(ProjectileType::Basic, {5, 0, 0});
    EXPECT_EQ(copies[0]->transform()->position(), (Vector3{5, 0, 0}));
}

}  // namespace
}  // namespace vehicle_test
