#include <gtest/gtest.h>

#include <cmath>

#include "ZombieLevelFixture.h"

namespace zombie_test {

using ZombieNavigationTest = ZombieLevelTest;

TEST_F(ZombieNavigationTest, TheLegsSpeedReachesTheAgentAtTheNextSpeedUpdate) {
    LoadLevel({0, 0, 28}, 3);
    LookAway();
    struct Case {
        bool hulk, chasing;
        float expected;
    };
    const Case cases[] = {
        {false, false, 1.5f},  // wandering speed
        {false, true, 4.0f},   // chasing speed
        {true, false, 2.5f},   // a hulk keeps its agent's own speed
        {true, true, 2.5f},
    };
    float x = -10;
    for (const Case& c : cases) {
        ZombieSetup s;
        s.isHulk = c.hulk;
        ZombieController* zc = Spawn({x += 5, 0, 0}, s);
        Frames(1);
        auto* nav = zc->GetComponent<ZombieNavigation>();
        nav->SetDestination(zc->transform()->position() + Vector3{0, 0, 8}, c.chasing);
        EXPECT_TRUE(nav->isMoving);
        EXPECT_FLOAT_EQ(Agent(zc)->speed(), 2.5f) << "not at once";
        RunFor(0.25f);
        EXPECT_FLOAT_EQ(Agent(zc)->speed(), c.expected) << c.hulk << c.chasing;
        EXPECT_FLOAT_EQ(nav->currentSpeed, c.hulk || c.chasing ? 4.0f : 1.5f);
    }
}

// Each zombie keeps the beat its speed updates (and their blocking casts) started on when it was made: two
// zombies that stop and set off again in the same frames still update in frames of their own.
TEST_F(ZombieNavigationTest, SpeedUpdatesKeepEachZombiesBeatAcrossAStopAndARestart) {
    LoadLevel({0, 0, 28}, 3);
    LookAway();
    const float madeA = Time::time();
    ZombieController* a = Pooled();
    Frames(5);
    const float madeB = Time::time();
    ZombieController* b = Pooled();
    Arm(a, {-2, 0, 0});
    Arm(b, {2, 0, 0});
    auto* navA = a->GetComponent<ZombieNavigation>();
    auto* navB = b->GetComponent<ZombieNavigation>();
    const float beat = navA->speedCheckInterval;
    ASSERT_GT(beat, 0.0f);
    auto offBeat = [beat](float due, float made) {
        const float phase = std::fmod(due - made, beat);
        return std::min(phase, beat - phase);
    };
    for (int round = 0; round < 2; ++round) {
        navA->SetDestination({-2, 0, 10}, true);
        navB->SetDestination({2, 0, 10}, true);
        RunFor(0.5f);
        EXPECT_LT(offBeat(navA->nextSpeedCheck, madeA), 1e-3f) << round;
        EXPECT_LT(offBeat(navB->nextSpeedCheck, madeB), 1e-3f) << round;
        EXPECT_NE(navA->nextSpeedCheck, navB->nextSpeedCheck) << round;
        navA->Stop();
        navB->Stop();
        RunFor(0.3f);
    }
}

TEST_F(ZombieNavigationTest, AStoppedZombieWalksAgainToItsNextDestination) {
    LoadLevel({0, 0, 28}, 3);
    LookAway();
    ZombieController* zc = Spawn({0, 0, 0});
    auto* nav = zc->GetComponent<ZombieNavigation>();
    nav->SetDestination({0, 0, 6}, true);
    RunFor(0.5f);
    nav->Stop();
    EXPECT_FALSE(nav->isMoving);
    EXPECT_TRUE(Agent(zc)->isStopped());
    EXPECT_FALSE(Agent(zc)->hasPath());
    const Vector3 stoppedAt = zc->transform()->position();
    RunFor(1.0f);
    EXPECT_LT(Flat(zc->transform()->position(), stoppedAt), 0.05f);

    nav->SetDestination({0, 0, 8}, true);
    EXPECT_FALSE(Agent(zc)->isStopped()) << "a new destination clears the stop flag";
    Frames(1);  // the controller asks at range-test times, never while the path is still pending
    ASSERT_TRUE(RunUntil([&] { return nav->HasReachedDestination(); }, 60 * 6));
    EXPECT_FALSE(nav->isMoving);
    EXPECT_LT(Flat(zc->transform()->position(), {0, 0, 8}), 0.2f);
}

TEST_F(ZombieNavigationTest, ArrivalCountsFromATenthOfAUnitLeft) {
    LoadLevel({0, 0, 28}, 3);
    LookAway();
    ZombieController* zc = Spawn({0, 0, 0});
    auto* nav = zc->GetComponent<ZombieNavigation>();
    nav->SetDestination({0, 0, 5}, true);
    Frames(2);
    EXPECT_FALSE(nav->HasReachedDestination());
    EXPECT_TRUE(nav->isMoving);
    float lastRemaining = Agent(zc)->remainingDistance();
    ASSERT_TRUE(RunUntil(
        [&] {
            lastRemaining = Agent(zc)->remainingDistance();
            return nav->HasReachedDestination();
        },
        60 * 5));
    EXPECT_LE(lastRemaining, 0.1f);
    EXPECT_FALSE(nav->isMoving);
}

TEST_F(ZombieNavigationTest, DeathStopsAndDisablesTheAgentAndReArmingEnablesIt) {
    LoadLevel({0, 0, 17}, 10);
    ZombieController* zc = Chaser({0, 0, 10});
    RunFor(0.5f);
    zc->GetShot();
    EXPECT_FALSE(Agent(zc)->enabled());
    EXPECT_FALSE(zc->GetComponent<ZombieNavigation>()->isMoving);
    RunFor(1.1f);
    Arm(zc, {0, 0, 5});
    EXPECT_TRUE(Agent(zc)->enabled());
    EXPECT_TRUE(Agent(zc)->isOnNavMesh());
}

struct QueueCase {
    const char* name;
    float yaw;          // the chaser's heading; the vehicle lies straight ahead at +Z
    Vector3 blockerAt;  // another zombie's hit shape
    bool stands;
};

TEST_F(ZombieNavigationTest, AChaserStandsOnlyWhileAZombieIsAheadAndItFacesTheVehicle) {
    GameObject* blocker = nullptr;
    LoadLevel({0, 0, 20}, 30, 0, [&] {
        blocker = GameObject::Create("OtherZombie");
        blocker->layer = kZombieLayer;
        blocker->AddComponent<CapsuleCollider>()->set_center({0, 1, 0});
    });
    ZombieController* zc = Chaser({0, 0, 0});
    Agent(zc)->updateRotation = false;
    auto* nav = zc->GetComponent<ZombieNavigation>();
    RunFor(0.5f);  // the chase has sent its first destination
    ASSERT_TRUE(nav->isMoving);
    const QueueCase cases[] = {
        {"blocked, facing the vehicle", 0, {0, 0, 1.8f}, true},
        {"blocked, vehicle 45 degrees off", 45, {1.27f, 0, 1.27f}, true},
        {"blocked, turned away", 90, {1.8f, 0, 0}, false},
        {"clear way", 0, {0, 0, -5}, false},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        zc->transform()->set_position({0, 0, 0});
        zc->transform()->set_rotation(Quaternion::Euler(0, c.yaw, 0));
        blocker->transform()->set_position(c.blockerAt);
        nav->SetSpeed();
        EXPECT_FLOAT_EQ(Agent(zc)->speed(), c.stands ? 0.0f : 4.0f);
    }

    // Wanderers never queue.
    blocker->transform()->set_position({0, 0, 1.8f});
    zc->transform()->set_rotation(Quaternion::identity());
    vehicle->set_position({0, 0, 45});
    ASSERT_TRUE(RunUntil([&] { return zc->GetCurrentState() == State::Wandering; }, 60));
    zc->transform()->set_position({0, 0, 0});
    nav->SetSpeed();
    EXPECT_FLOAT_EQ(Agent(zc)->speed(), 1.5f);
}

TEST_F(ZombieNavigationTest, ChasersQueueBehindTheZombieInFrontButAHulkNeverQueues) {
    for (bool hulk : {false, true}) {
        SCOPED_TRACE(hulk ? "hulk" : "chaser");
        Runtime::Reset();
        LoadLevel({0, 0, 25}, 40);
        ZombieSetup slow;
        slow.chasingSpeed = 1.0f;
        ZombieSetup rearSetup;
        rearSetup.isHulk = hulk;
        ZombieController* front = Chaser({0, 0, 2}, slow);
        ZombieController* rear = Chaser({0, 0, 0}, rearSetup);
        auto* targeting = rear->GetComponent<ZombieTargeting>();
        bool stood = false, blocked = false, keptItsSpeed = true;
        for (int i = 0; i < 60 * 3; ++i) {
            Frames(1);
            stood |= Agent(rear)->speed() == 0.0f;
            blocked |= targeting->IsBlocked() && targeting->IsTowardsPlayer();
            keptItsSpeed &= Agent(rear)->speed() == kAgentSpeed;
        }
        EXPECT_TRUE(blocked) << "the slow one stood in the rear zombie's way";
        EXPECT_EQ(stood, !hulk) << "only a plain chaser waits behind the slow one";
        if (hulk) {
            EXPECT_TRUE(keptItsSpeed) << "a hulk runs at its agent's own speed throughout";
            EXPECT_GT(rear->transform()->position().z, front->transform()->position().z) << "and gets past";
        } else {
            EXPECT_GT(Agent(front)->speed(), 0.0f);
        }
    }
}

}  // namespace zombie_test
