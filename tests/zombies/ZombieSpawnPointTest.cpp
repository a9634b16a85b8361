#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/spline/Spline.h"
#include "tests/zombies/ZombiePoolFixture.h"
#include "zombies/ZombieSpawnPoint.h"

namespace zombie_test {
namespace {

struct PointSetup {
    Vector3 at{3, 0, 0};  // beside the road at route fraction 0.5
    Vector3 spawnPosition{4, 0, 1};
};

/// A straight road along +Z through z = -25, -20, ..., 25: each 5-unit segment is 0.1 of the route, so
/// z = 0 projects to 0.5 and z = -7.5 to 0.35.
class ZombieSpawnPointTest : public ZombiePoolTest {
protected:
    /// Builds the pool (zombies free), then loads the level with the road and the spawn points.
    void StartLevel(Vector3 vehiclePos, int zombies, std::vector<PointSetup> setups = {PointSetup{}}) {
        if (!pool) {
            pool = MakePool(zombies > 0 ? 1 : 0, zombies);
            Build(pool);
        }
        points.clear();
        // A chasing distance of 1 keeps armed zombies where they were put.
        LoadLevel(vehiclePos, 1, 0, [this, setups] {
            auto* roadObject = GameObject::Create("Road");
            road = roadObject->AddComponent<SplineComputer>();
            std::vector<Vector3> controls;
            for (int z = -25; z <= 25; z += 5) controls.push_back({0, 0, static_cast<float>(z)});
            road->SetPoints(controls);
            for (const PointSetup& s : setups) {
                auto* go = GameObject::Create("SpawnPoint", parent->transform());
                go->transform()->set_position(s.at);
                auto* sp = go->AddComponent<ZombieSpawnPoint>();
                sp->SetAttributes(vehicle, road);
                sp->spawnPosition = s.spawnPosition;
                points.push_back(sp);
            }
        });
    }

    float Fraction(Vector3 p) const { return static_cast<float>(road->Project(p)); }
    int ActiveZombies() const {
        int n = 0;
        for (ZombieController* z : pool->zombiePool) n += z->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    ZombiePool* pool = nullptr;
    SplineComputer* road = nullptr;
    std::vector<ZombieSpawnPoint*> points;
};

struct WindowCase {
    const char* what;
    float vehicleZ;
    bool spawns;
};

TEST_F(ZombieSpawnPointTest, SpawnsOnlyStrictlyInsideTheWindowOnEitherSide) {
    const WindowCase cases[] = {
        {"0.1 behind the vehicle", -5.0f, true},
        {"0.1 ahead of the vehicle", 5.0f, true},
        {"level with the vehicle", 0.0f, true},
        {"exactly 0.15 apart", -7.5f, false},
        {"0.2 apart", 10.0f, false},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        pool = nullptr;
        StartLevel({0, 0, c.vehicleZ}, 2);
        if (c.vehicleZ == -7.5f) {
            ASSERT_EQ(std::fabs(Fraction(points[0]->transform()->position()) - Fraction(vehicle->position())),
                      0.15f)
                << "the road must put this case exactly on the edge";
        }
        Frames(3);
        EXPECT_EQ(points[0]->isPlaced, c.spawns);
        EXPECT_EQ(ActiveZombies(), c.spawns ? 1 : 0);
    }
}

TEST_F(ZombieSpawnPointTest, SpawnedZombieStandsAtTheRecordedPositionArmedForThisLevel) {
    ZombiePool* p = MakePool(1, 2);
    Build(p);
    pool = p;
    ZombieController* first = pool->zombiePool[0];
    const Quaternion turned = Quaternion::Euler(0, 70, 0);
    first->transform()->set_rotation(turned);
    StartLevel({0, 0, -2}, 2, {PointSetup{{3, 0, 0}, {6, 0, 2}}});
    Frames(1);

    ASSERT_TRUE(first->gameObject()->activeSelf()) << "the first zombie of the list is lent";
    EXPECT_FALSE(pool->zombiePool[1]->gameObject()->activeSelf());
    const Vector3 at = first->transform()->position();
    EXPECT_NEAR(at.x, 6.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2.0f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(first->transform()->rotation(), turned), 0.5f)
        << "rotation is left as it was";
    EXPECT_EQ(first->player.get(), vehicle);
    EXPECT_EQ(first->zombieParent.get(), parent);
    EXPECT_EQ(points[0]->zombieParent.get(), parent);
    EXPECT_EQ(first->GetCurrentState(), State::Wandering);
}

TEST_F(ZombieSpawnPointTest, SpawnsInItsStartBeforeTheFirstPoll) {
    StartLevel({0, 0, 0}, 0);  // empty pool: every try is counted
    Frames(1);
    EXPECT_EQ(points[0]->spawnTries, 1) << "the start makes the first try";
    RunFor(0.15f);
    EXPECT_EQ(points[0]->spawnTries, 2) << "the retry after the start's try comes 0.1 s later";
    RunFor(0.45f);
    EXPECT_EQ(points[0]->spawnTries, 2) << "then a try every poll of 0.5 s";
    RunFor(0.1f);
    EXPECT_EQ(points[0]->spawnTries, 3);
}

TEST_F(ZombieSpawnPointTest, GivesUpAfterTheHundredAndFirstEmptyTry) {
    StartLevel({0, 0, 0}, 0);
    ZombieSpawnPoint* sp = points[0];
    for (int i = 0; i < 4000 && sp->spawnTries < 100; ++i) Frames(1, 0.25f);
    ASSERT_EQ(sp->spawnTries, 100);
    EXPECT_FALSE(sp->isPlaced) << "the 100th empty try keeps polling";
    for (int i = 0; i < 10 && sp->spawnTries < 101; ++i) Frames(1, 0.25f);
    EXPECT_EQ(sp->spawnTries, 101);
    EXPECT_TRUE(sp->isPlaced);
    Frames(20, 0.25f);
    EXPECT_EQ(sp->spawnTries, 101) << "no polling after giving up";
}

TEST_F(ZombieSpawnPointTest, WaitsForTheVehicleAndPollsTwiceASecond) {
    StartLevel({0, 0, -20}, 2);  // 0.1 against 0.5
    RunFor(2.0f);
    EXPECT_EQ(ActiveZombies(), 0);
    vehicle->set_position({0, 0, -6});  // 0.38: inside
    const float moved = Time::time();
    ASSERT_TRUE(RunUntil([&] { return ActiveZombies() == 1; }, 60));
    EXPECT_LE(Time::time() - moved, 0.5f + 1.0f / 60.0f + 1e-4f);
}

TEST_F(ZombieSpawnPointTest, SpawnsOnceAndNeverAgainInThisLevel) {
    StartLevel({0, 0, 0}, 3);
    Frames(1);
    ASSERT_EQ(ActiveZombies(), 1);
    ZombieController* lent = pool->zombiePool[0];
    ASSERT_TRUE(lent->gameObject()->activeSelf());
    lent->GetShot();  // hidden at once, back in the pool 1 s later
    RunFor(3.0f);
    EXPECT_FALSE(lent->gameObject()->activeSelf());
    EXPECT_EQ(ActiveZombies(), 0) << "the point does not respawn after its zombie died";
}

TEST_F(ZombieSpawnPointTest, ExhaustedPoolServesALaterPointOnceAZombieIsFreed) {
    StartLevel({0, 0, 0}, 1, {PointSetup{{3, 0, 0}, {4, 0, 1}}, PointSetup{{-3, 0, 1}, {-4, 0, 1}}});
    Frames(1);
    EXPECT_TRUE(points[0]->isPlaced);
    EXPECT_FALSE(points[1]->isPlaced);
    EXPECT_EQ(points[1]->spawnTries, 1);
    ZombieController* z = pool->zombiePool[0];
    z->GetShot();
    RunFor(1.6f);  // freed at 1 s, taken at the next poll
    EXPECT_TRUE(points[1]->isPlaced);
    EXPECT_TRUE(z->gameObject()->activeSelf());
    EXPECT_NEAR(z->transform()->position().x, -4.0f, 1e-3f);
    EXPECT_EQ(z->GetCurrentState(), State::Wandering);
}

TEST_F(ZombieSpawnPointTest, ReArmedZombieIsNotFreedByItsPreviousLifesPendingCalls) {
    StartLevel({0, 0, 0}, 1);
    Frames(1);
    ZombieController* z = pool->zombiePool[0];
    ASSERT_TRUE(z->gameObject()->activeSelf());
    z->GetShot();  // "Deactivate" due 1 s from now
    RunFor(0.3f);

    // The scene flow returns every zombie, then the level is loaded again.
    pool->ReturnAllZombiesToPool();
    StartLevel({0, 0, 0}, 1);
    Frames(1);
    ASSERT_TRUE(z->gameObject()->activeSelf()) << "the reloaded level's point re-arms the same zombie";
    RunFor(2.0f);
    EXPECT_TRUE(z->gameObject()->activeSelf());
    EXPECT_TRUE(Model(z)->activeSelf());
    EXPECT_EQ(z->GetCurrentState(), State::Wandering);
}

}  // namespace
}  // namespace zombie_test
