#include <gtest/gtest.h>

#include "tests/vehicle/ZombieHitFixture.h"
#include "vehicle/PlayerDetector.h"

namespace vehicle_test {
namespace {

class DetectorTest : public ZombieHitTest {
protected:
    /// A 2-unit box swept 5 along the vehicle's up axis every 0.5 s (the defaults but for the box).
    PlayerDetector* Detector(Vector3 offset = {}) {
        GameObject* go = Vehicle();
        auto* d = go->AddComponent<PlayerDetector>();
        d->boxSize = {2, 2, 2};
        d->zombieLayer = kZombieMask;
        d->offset = offset;
        go->SetActive(true);
        return d;
    }
};

TEST_F(DetectorTest, OnlyChasingZombiesInTheSweepStartAStrike) {
    ZombieController* chasing = Zombie({0, 3, 0}, State::Chasing);
    ZombieController* wandering = Zombie({0.5f, 4, 0}, State::Wandering);
    ZombieController* dead = Zombie({-0.5f, 2, 0}, State::Dead);
    ZombieController* aside = Zombie({5, 3, 0}, State::Chasing);
    ZombieController* unlisted = Zombie({0, 5, 0.5f}, State::Chasing, false);
    PlayerDetector* d = Detector();
    Frames(1);
    d->Detect();
    EXPECT_EQ(chasing->GetCurrentState(), State::Attacking);
    EXPECT_EQ(wandering->GetCurrentState(), State::Wandering);
    EXPECT_EQ(dead->GetCurrentState(), State::Dead);
    EXPECT_EQ(aside->GetCurrentState(), State::Chasing);
    EXPECT_EQ(unlisted->GetCurrentState(), State::Chasing);
    EXPECT_EQ(damageEvents, 0);               // the strike lands, if at all, 0.5 s later
    chasing->gameObject()->SetActive(false);  // ends the strike before it looks for its target
}

TEST_F(DetectorTest, SweepFollowsTheVehiclesPoseAndLocalOffset) {
    // Rolled 90 degrees about z: up points to -x, and the local offset (0, 2, 0) lies at world (-2, 0, 0).
    ZombieController* alongUp = Zombie({-6, 0, 0}, State::Chasing);
    ZombieController* worldUp = Zombie({0, 3, 0}, State::Chasing);
    PlayerDetector* d = Detector({0, 2, 0});
    vehicle->transform()->set_rotation(Quaternion::Euler({0, 0, 90}));
    Frames(1);
    d->Detect();
    EXPECT_EQ(alongUp->GetCurrentState(), State::Attacking);
    EXPECT_EQ(worldUp->GetCurrentState(), State::Chasing);
    alongUp->gameObject()->SetActive(false);
}

TEST_F(DetectorTest, ChecksEveryHalfSecond) {
    ZombieController* z = Zombie({0, 50, 0}, State::Chasing);
    Detector();
    Frames(1);  // started at 1/60 s: due after 0.5 s more
    z->transform()->set_position({0, 3, 0});
    Frames(28);  // 29/60 s
    EXPECT_EQ(z->GetCurrentState(), State::Chasing);
    Frames(3);
    EXPECT_EQ(z->GetCurrentState(), State::Attacking);
    z->gameObject()->SetActive(false);
}

}  // namespace
}  // namespace vehicle_test
