#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/vehicle/ZombieHitFixture.h"
#include "vehicle/PlayerCrushHandler.h"

namespace vehicle_test {
namespace {

class CrushTest : public ZombieHitTest {
protected:
    /// Sweeps of a 2-unit box centred 1 up: 10 forward (+z), 5 backward, every 0.25 s.
    PlayerCrushHandler* Handler(float maxSpeed, float speed, float interval = 0.25f) {
        GameObject* go = Vehicle(maxSpeed, speed);
        auto* h = go->AddComponent<PlayerCrushHandler>();
        h->boxSize = {2, 2, 2};
        h->zombieLayer = kZombieMask;
        h->checkInterval = interval;
        h->frontCheckDistance = 10.0f;
        h->backCheckDistance = 5.0f;
        h->offset = {0, 1, 0};
        go->SetActive(true);
        return h;
    }
};

TEST_F(CrushTest, CrushesOnlyAboveTheSpeedThreshold) {
    struct Case {
        float maxSpeed, speed;
        bool crush;
    };
    // The threshold is the larger of top speed / 5 and 8; reaching it is not enough.
    const Case cases[] = {{30, 8.0f, false},   {30, 8.5f, true},   {50, 10.0f, false}, {50, 10.5f, true},
                          {100, 19.5f, false}, {100, 20.5f, true}, {0, 8.5f, true},    {0, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "top speed " << c.maxSpeed << ", speed " << c.speed);
        engine::Runtime::Reset();
        SetUp();
        ZombieController* front = Zombie({0, 1, 6});
        ZombieController* back = Zombie({0.5f, 1, -4}, State::Chasing);
        ZombieController* tooFar = Zombie({0, 1, 13});
        ZombieController* aside = Zombie({4, 1, 3});
        PlayerCrushHandler* h = Handler(c.maxSpeed, c.speed);
        Frames(1);
        damageEvents = 0;
        h->ScheduleDetection();
        EXPECT_EQ(front->GetCurrentState() == State::Dead, c.crush);
        EXPECT_EQ(back->GetCurrentState() == State::Dead, c.crush);
        EXPECT_NE(tooFar->GetCurrentState(), State::Dead);
        EXPECT_NE(aside->GetCurrentState(), State::Dead);
        EXPECT_EQ(damageEvents, c.crush ? 2 : 0);
    }
}

TEST_F(CrushTest, ZombieInBothSweepsOrWithTwoCollidersIsCrushedOnce) {
    // Standing inside the box at the start, it is reported by the forward and the backward sweep.
    ZombieController* under = Zombie({0, 1, 0});
    // A second collider of the same zombie, also in the table.
    ZombieController* twoShapes = Zombie({0, 1, 5});
    auto* extra = GameObject::Create("Arm", twoShapes->transform());
    extra->layer = kZombieLayer;
    extra->transform()->set_localPosition({0, 0, 1});
    auto* arm = extra->AddComponent<SphereCollider>();
    zombiePool->cachedZombies[arm] = twoShapes;
    PlayerCrushHandler* h = Handler(30, 20);
    Frames(1);
    h->ScheduleDetection();
    EXPECT_EQ(under->GetCurrentState(), State::Dead);
    EXPECT_EQ(twoShapes->GetCurrentState(), State::Dead);
    EXPECT_EQ(damageEvents, 2);
    EXPECT_EQ(LevelStats::DeadZombieCount(), 2);
}

TEST_F(CrushTest, OnlyZombiesOfTheCopiedTableAreCrushed) {
    ZombieController* listed = Zombie({0, 1, 3});
    ZombieController* unlisted = Zombie({0, 1, 5}, State::Wandering, false);
    auto* stray = GameObject::Create("Crate");  // something else on the zombie layer
    stray->layer = kZombieLayer;
    stray->transform()->set_position({0, 1, 7});
    stray->AddComponent<BoxCollider>();
    zombiePool->cachedZombies[stray->GetComponent<BoxCollider>()] = nullptr;  // an entry without a zombie

    PlayerCrushHandler* h = Handler(30, 20);
    Frames(1);
    ZombieController* late = Zombie({0, 1, -2});  // listed after the copy was taken
    h->ScheduleDetection();
    EXPECT_EQ(listed->GetCurrentState(), State::Dead);
    EXPECT_NE(unlisted->GetCurrentState(), State::Dead);
    EXPECT_NE(late->GetCurrentState(), State::Dead);
    EXPECT_EQ(damageEvents, 1);
}

TEST_F(CrushTest, EachSweepActsOnAtMostTwentyHits) {
    std::vector<ZombieController*> front, back;
    for (int i = 0; i < 13; ++i)
        for (float x : {-0.5f, 0.5f}) {
            front.push_back(Zombie({x, 1, 2.0f + 0.5f * static_cast<float>(i)}));
            if (i < 11) back.push_back(Zombie({x, 1, -1.6f - 0.3f * static_cast<float>(i)}));
        }
    ASSERT_EQ(front.size(), 26u);
    ASSERT_EQ(back.size(), 22u);
    PlayerCrushHandler* h = Handler(30, 20);
    Frames(1);
    h->ScheduleDetection();
    EXPECT_EQ(Dead(front), 20);
    EXPECT_EQ(Dead(back), 20);
    h->ScheduleDetection();  // the next check reaches the rest
    EXPECT_EQ(Dead(front), 26);
    EXPECT_EQ(Dead(back), 22);
}

TEST_F(CrushTest, SweepsFollowTheHeadingWithAWorldOffset) {
    // Turned to face +x; the offset (0, 0, 2) is not turned with the vehicle.
    ZombieController* ahead = Zombie({7, 0, 2});
    ZombieController* behind = Zombie({-4, 0, 2});
    ZombieController* oldAhead = Zombie({0, 0, 7});
    PlayerCrushHandler* h = Handler(30, 20);
    h->offset = {0, 0, 2};
    vehicle->transform()->set_rotation(Quaternion::Euler({0, 90, 0}));
    Frames(1);
    h->ScheduleDetection();
    EXPECT_EQ(ahead->GetCurrentState(), State::Dead);
    EXPECT_EQ(behind->GetCurrentState(), State::Dead);
    EXPECT_NE(oldAhead->GetCurrentState(), State::Dead);
}

TEST_F(CrushTest, ChecksRunAtTheIntervalOnScaledTime) {
    // Every zombie is pooled before the handler copies the table; they walk into the sweep later.
    ZombieController* z = Zombie({0, 1, 50});
    ZombieController* next = Zombie({0, 1, 50});
    Handler(30, 20, 0.25f);
    Frames(1);  // started at 1/60 s: first check once 0.25 s more have passed
    z->transform()->set_position({0, 1, 4});
    Frames(14);  // 15/60 s: not yet due
    EXPECT_NE(z->GetCurrentState(), State::Dead);
    Frames(2);
    EXPECT_EQ(z->GetCurrentState(), State::Dead);

    // Paused: the next check never falls due.
    next->transform()->set_position({0, 1, 6});
    Time::set_timeScale(0.0f);
    Frames(60);
    EXPECT_NE(next->GetCurrentState(), State::Dead);
    Time::set_timeScale(1.0f);
    Frames(16);
    EXPECT_EQ(next->GetCurrentState(), State::Dead);
}

TEST_F(CrushTest, ZeroIntervalChecksEveryFrame) {
    std::vector<ZombieController*> zs;
    for (int i = 0; i < 5; ++i) zs.push_back(Zombie({0, 1, 50.0f + 2.0f * static_cast<float>(i)}));
    Handler(30, 20, 0.0f);
    Frames(1);
    for (ZombieController* z : zs) {
        z->transform()->set_position({0, 1, 3});
        Frames(1);
        EXPECT_EQ(z->GetCurrentState(), State::Dead);
    }
}

}  // namespace
}  // namespace vehicle_test
