#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ZombieLevelFixture.h"
#include "economy/LevelStats.h"
#include "platform/sdk/Haptics.h"

namespace zombie_test {

namespace {
int MovingHash() {
    return Animator::StringToHash("Moving");
}
int SpeedHash() {
    return Animator::StringToHash("Speed");
}
Animator* AnimatorOf(ZombieController* zc) {
    return zc->transform()->GetChild(0)->gameObject()->GetComponent<Animator>();
}
}  // namespace

using ZombieControllerTest = ZombieLevelTest;

TEST_F(ZombieControllerTest, AZombieNobodyHasSeenNeverChasesAndOnceSeenChasesEvenOffScreen) {
    LoadLevel({0, 0, 20}, 10);
    LookAway();
    ZombieController* zc = Spawn({0, 0, 15});
    RunFor(2.0f);
    EXPECT_EQ(zc->GetCurrentState(), State::Wandering);
    EXPECT_FALSE(AnimatorOf(zc)->enabled()) << "the first sample turns the animator off until seen";
    EXPECT_LT(Flat(zc->transform()->position(), {0, 0, 15}), 0.01f);

    LookAt({0, 1.7f, 15});
    ASSERT_TRUE(RunUntil([&] { return zc->GetCurrentState() == State::Chasing; }, 30));
    EXPECT_TRUE(AnimatorOf(zc)->enabled());
    EXPECT_FLOAT_EQ(AnimatorOf(zc)->GetFloat(SpeedHash()), 1.0f);

    LookAway();
    RunFor(1.5f);
    EXPECT_EQ(zc->GetCurrentState(), State::Chasing);
    EXPECT_TRUE(AnimatorOf(zc)->GetBool(MovingHash()));
    EXPECT_LT(Flat(zc->transform()->position(), vehicle->position()), 4.0f) << "it walked to the vehicle";
}

TEST_F(ZombieControllerTest, LosingTheVehicleHaltsAStandingZombieForGood) {
    LoadLevel({0, 0, 20}, 10);
    ZombieController* zc = Chaser({0, 0, 12});
    RunFor(0.5f);
    vehicle->set_position({0, 0, -25});  // far out of range
    ASSERT_TRUE(RunUntil([&] { return zc->GetCurrentState() == State::Wandering; }, 30));
    EXPECT_FLOAT_EQ(AnimatorOf(zc)->GetFloat(SpeedHash()), 0.0f);
    EXPECT_FALSE(AnimatorOf(zc)->GetBool(MovingHash()));
    const Vector3 halted = zc->transform()->position();
    RunFor(2.0f);
    const Vector3 settled = zc->transform()->position();
    EXPECT_LT(Flat(settled, halted), 0.5f) << "it stops about where it lost the vehicle";
    RunFor(2.0f);
    EXPECT_LT(Flat(zc->transform()->position(), settled), 0.01f) << "and stays there";
    EXPECT_EQ(zc->GetCurrentState(), State::Wandering);
}

TEST_F(ZombieControllerTest, AWanderingZombieWalksLegsOfFiveToTenUnitsAfterPauses) {
    LoadLevel({0, 0, 28}, 3);
    ZombieSetup roamer;
    roamer.wandering = true;
    roamer.wanderingSpeed = 4.0f;
    roamer.wanderCheckInterval = 1.0f;
    ZombieController* zc = Spawn({0, 0, 0}, roamer);
    LookAt({0, 1.7f, 0});
    int legs = 0;
    float haltedAt = -1.0f;
    Vector3 lastPos = zc->transform()->position();
    bool wasMoving = false;
    for (int frame = 0; frame < 60 * 30 && legs < 3; ++frame) {
        lastPos = zc->transform()->position();
        Frames(1);
        const bool moving = zc->isMoving;
        if (moving && !wasMoving) {
            ++legs;
            const float length = Flat(Agent(zc)->destination(), lastPos);
            EXPECT_GE(length, 4.9f);
            EXPECT_LE(length, 10.1f);
            EXPECT_TRUE(AnimatorOf(zc)->GetBool(MovingHash()));
            if (haltedAt >= 0.0f) {
                EXPECT_GE(Time::time() - haltedAt, 1.0f - 1e-3f) << "a pause between legs";
            }
        }
        if (!moving && wasMoving) {
            haltedAt = Time::time();
            EXPECT_LT(Flat(zc->transform()->position(), Agent(zc)->destination()), 0.5f) << "it arrived";
            EXPECT_FALSE(AnimatorOf(zc)->GetBool(MovingHash()));
        }
        wasMoving = moving;
    }
    EXPECT_EQ(legs, 3) << "it keeps roaming";
    EXPECT_EQ(zc->GetCurrentState(), State::Wandering);
}

struct StrikeCase {
    const char* name;
    Vector3 vehicleAtHit;  // where the vehicle is when the hit lands
    Vector3 vehicleAtEnd;  // where it is when the strike ends
    bool hurts;
    State after;
};

TEST_F(ZombieControllerTest, AStrikeHurtsOnlyWithinReachAndThenChasesOrWanders) {
    const StrikeCase cases[] = {
        {"in reach, still near", {0, 0, 17}, {0, 0, 17}, true, State::Chasing},
        {"out of reach, near", {0, 0, 22}, {0, 0, 22}, false, State::Chasing},
        {"in reach, then gone", {0, 0, 17}, {0, 0, 40}, true, State::Wandering},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        events = {};
        LoadLevel({0, 0, 17}, 10);
        parent->damageGivenRange = {7, 7};
        ZombieSetup still;
        still.chasingSpeed = 0.0f;  // stands where it was put
        ZombieController* zc = Chaser({0, 0, 14}, still);
        vehicle->set_position(c.vehicleAtHit);
        zc->Attack();
        EXPECT_EQ(zc->GetCurrentState(), State::Attacking) << "the strike starts inside Attack";
        EXPECT_TRUE(AnimatorOf(zc)->IsTriggerSet(Animator::StringToHash("Attack")));
        zc->Attack();  // ignored while striking
        RunFor(0.45f);
        EXPECT_TRUE(events.damages.empty());
        RunFor(0.1f);
        EXPECT_EQ(events.damages, c.hurts ? std::vector<int>{7} : std::vector<int>{});
        vehicle->set_position(c.vehicleAtEnd);
        RunFor(0.6f);
        EXPECT_EQ(zc->GetCurrentState(), State::Attacking);
        RunFor(0.1f);
        EXPECT_EQ(zc->GetCurrentState(), c.after);
        EXPECT_EQ(events.damages.size(), c.hurts ? 1u : 0u) << "one hit per strike at most";
    }
}

TEST_F(ZombieControllerTest, AttackOutsideTheChaseDoesNothing) {
    LoadLevel({0, 0, 17}, 10);
    LookAway();
    ZombieController* wandering = Spawn({0, 0, 14});
    Frames(2);
    wandering->Attack();
    EXPECT_EQ(wandering->GetCurrentState(), State::Wandering);

    ZombieController* dead = Chaser({2, 0, 14});
    dead->GetShot();
    dead->Attack();
    EXPECT_EQ(dead->GetCurrentState(), State::Dead);
    RunFor(1.0f);
    EXPECT_TRUE(events.damages.empty());
}

TEST_F(ZombieControllerTest, AZombieKilledDuringItsStrikeDealsNoDamage) {
    LoadLevel({0, 0, 17}, 10);
    ZombieSetup still;
    still.chasingSpeed = 0.0f;
    ZombieController* zc = Chaser({0, 0, 14}, still);
    zc->Attack();
    RunFor(0.2f);
    zc->GetShot();
    RunFor(1.5f);
    EXPECT_TRUE(events.damages.empty());
    EXPECT_EQ(zc->GetCurrentState(), State::Dead);
}

TEST_F(ZombieControllerTest, ACrushKillsOnceHurtsTheVehicleOnceAndPicksRagdollOrBlood) {
    int ragdolls = 0, bloods = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Runtime::Reset();
        events = {};
        LevelStats::Reset();
        LoadLevel({0, 0, 17}, 10);
        ZombieController* zc = Chaser({0, 0, 12});
        // The crush draws the death kind first, then the vehicle's damage.
        Random::InitState(seed);
        const bool ragdoll = Random::value() < ZombieController::kRagdollChance;
        const int damage = Random::Range(1, 51);
        Random::InitState(seed);
        zc->GetCrushed();

        EXPECT_EQ(zc->GetCurrentState(), State::Dead);
        EXPECT_EQ(events.deaths, 1);
        EXPECT_EQ(LevelStats::DeadZombieCount(), 1);
        EXPECT_EQ(events.damages, std::vector<int>{damage});
        EXPECT_FALSE(Shadow(zc)->activeSelf()) << "a crush takes the fake shadow at once";
        EXPECT_FALSE(zc->GetComponent<CapsuleCollider>()->enabled());
        EXPECT_FALSE(Agent(zc)->enabled());
        EXPECT_EQ(zc->isRagdoll, ragdoll);
        Rigidbody* hips = Model(zc)->transform()->Find("Hips")->gameObject()->GetComponent<Rigidbody>();
        if (ragdoll) {
            ++ragdolls;
            EXPECT_TRUE(Model(zc)->activeSelf()) << "a ragdoll flies for 2 s";
            EXPECT_FALSE(hips->isKinematic());
            EXPECT_FALSE(AnimatorOf(zc)->enabled());
            EXPECT_EQ(Haptics::PlayedCount(HapticPreset::LightImpact), 1);
            EXPECT_EQ(Blood(zc)->playCount(), 0);
            RunFor(1.95f);
            EXPECT_TRUE(Model(zc)->activeSelf());
            RunFor(0.1f);
            EXPECT_FALSE(Model(zc)->activeSelf());
            EXPECT_TRUE(zc->gameObject()->activeSelf());
            RunFor(0.95f);
            EXPECT_FALSE(zc->gameObject()->activeSelf()) << "back in the pool 3 s after the hit";
        } else {
            ++bloods;
            EXPECT_FALSE(Model(zc)->activeSelf()) << "a blood death hides the body at once";
            EXPECT_EQ(Blood(zc)->playCount(), 1);
            EXPECT_TRUE(hips->isKinematic());
            EXPECT_EQ(Haptics::PlayedCount(HapticPreset::LightImpact), 0);
            RunFor(0.95f);
            EXPECT_TRUE(zc->gameObject()->activeSelf());
            RunFor(0.1f);
            EXPECT_FALSE(zc->gameObject()->activeSelf()) << "back in the pool 1 s after the death";
        }
        zc->GetCrushed();
        zc->GetShot();
        EXPECT_EQ(events.deaths, 1);
        EXPECT_EQ(events.damages.size(), 1u);
        EXPECT_EQ(LevelStats::DeadZombieCount(), 1);
    }
    EXPECT_GT(ragdolls, 0);
    EXPECT_GT(bloods, 0);
}

TEST_F(ZombieControllerTest, CrushDamageComesFromTheLevelsVehicleDamageRange) {
    LoadLevel({0, 0, 17}, 10);
    parent->vehicleDamageTakenRange = {12, 12};
    ZombieController* a = Spawn({0, 0, 12});
    a->GetCrushed();
    parent->vehicleDamageTakenRange = {3, 5};
    for (int i = 0; i < 20; ++i) Spawn({static_cast<float>(i) - 10.0f, 0, 5})->GetCrushed();
    ASSERT_EQ(events.damages.size(), 21u);
    EXPECT_EQ(events.damages[0], 12);
    bool sawTop = false;
    for (std::size_t i = 1; i < events.damages.size(); ++i) {
        EXPECT_GE(events.damages[i], 3);
        EXPECT_LE(events.damages[i], 5);
        sawTop |= events.damages[i] == 5;
    }
    EXPECT_TRUE(sawTop) << "the upper end is included";
}

TEST_F(ZombieControllerTest, SixCrushesInTenAreRagdollsAndADrawOfExactlyTheShareBleeds) {
    EXPECT_EQ(ZombieController::kRagdollChance, 0.6f);
    struct Case {
        std::uint64_t seed;  // its first draw is `draw`
        float draw;
        bool ragdoll;
    };
    const Case cases[] = {
        {6416124, std::nextafter(0.6f, 0.0f), true},  // the largest draw below the share
        {7659216, 0.6f, false},                       // the share itself: not below it
    };
    LoadLevel({0, 0, 17}, 10);
    float x = -3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        Random::InitState(c.seed);
        ASSERT_EQ(Random::value(), c.draw) << "the seed no longer gives this draw; find another";
        ZombieController* zc = Chaser({x += 3, 0, 12});
        Random::InitState(c.seed);
        zc->GetCrushed();
        EXPECT_EQ(zc->isRagdoll, c.ragdoll);
        EXPECT_EQ(Blood(zc)->playCount(), c.ragdoll ? 0 : 1);
    }
}

TEST_F(ZombieControllerTest, AShotZombieBleedsHidesAtOnceAndKeepsItsShadowUntilPooled) {
    LoadLevel({0, 0, 17}, 10);
    ZombieController* zc = Chaser({0, 0, 12});
    zc->GetShot();
    EXPECT_EQ(zc->GetCurrentState(), State::Dead);
    EXPECT_EQ(events.deaths, 1);
    EXPECT_TRUE(events.damages.empty());
    EXPECT_EQ(Blood(zc)->playCount(), 1);
    EXPECT_FALSE(Model(zc)->activeSelf());
    EXPECT_TRUE(Shadow(zc)->activeSelf());
    EXPECT_EQ(Haptics::requests().size(), 0u);
    RunFor(1.05f);
    EXPECT_FALSE(zc->gameObject()->activeSelf());
}

TEST_F(ZombieControllerTest, AReArmedZombieIsWholeAndNotTakenByCallsFromItsLastLife) {
    LoadLevel({0, 0, 17}, 10);
    // A ragdoll crush leaves "DisableVisual" due at 2 s; a shot leaves "Deactivate" due at 1 s.
    std::uint64_t ragdollSeed = 1;
    for (; ragdollSeed < 100; ++ragdollSeed) {
        Random::InitState(ragdollSeed);
        if (Random::value() < ZombieController::kRagdollChance) break;
    }
    ZombieController* crushed = Chaser({0, 0, 12});
    crushed->set_IsTargeted(true);
    Random::InitState(ragdollSeed);
    crushed->GetCrushed();
    ASSERT_TRUE(crushed->isRagdoll);
    ZombieController* shot = Chaser({3, 0, 12});
    shot->GetShot();

    RunFor(0.5f);
    // The level reloads: the pool takes every zombie back, and spawn points hand them out again.
    crushed->gameObject()->SetActive(false);
    shot->gameObject()->SetActive(false);
    LookAway();
    Arm(crushed, {-4, 0, 5});
    Arm(shot, {4, 0, 5});
    RunFor(4.0f);

    for (ZombieController* zc : {crushed, shot}) {
        EXPECT_TRUE(zc->gameObject()->activeSelf());
        EXPECT_TRUE(Model(zc)->activeSelf());
        EXPECT_EQ(zc->GetCurrentState(), State::Wandering);
        EXPECT_FALSE(zc->IsTargeted());
        EXPECT_TRUE(zc->GetComponent<CapsuleCollider>()->enabled());
        EXPECT_TRUE(Shadow(zc)->activeSelf());
        EXPECT_TRUE(Agent(zc)->enabled());
        EXPECT_TRUE(
            Model(zc)->transform()->Find("Hips")->gameObject()->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_FALSE(zc->isRagdoll);
    }
    // And they still walk: seen and in range, each chases the vehicle.
    LookAt({0, 1.7f, 5});
    vehicle->set_position({0, 0, 8});
    ASSERT_TRUE(RunUntil(
        [&] {
            return crushed->GetCurrentState() == State::Chasing && shot->GetCurrentState() == State::Chasing;
        },
        60));
    RunFor(1.5f);
    EXPECT_LT(Flat(crushed->transform()->position(), vehicle->position()), 3.0f);
    EXPECT_LT(Flat(shot->transform()->position(), vehicle->position()), 3.0f);
}

TEST_F(ZombieControllerTest, WithoutAVehicleNothingRunsButAStrikeStillEnds) {
    LoadLevel({0, 0, 17}, 10);
    ZombieSetup still;
    still.chasingSpeed = 0.0f;
    ZombieController* zc = Chaser({0, 0, 14}, still);
    vehicle->set_position({0, 0, 30});  // out of reach
    zc->Attack();
    Object::Destroy(vehicle->gameObject());
    RunFor(1.5f);
    EXPECT_EQ(zc->GetCurrentState(), State::Wandering) << "no vehicle reads as out of range";
    zc->GetCrushed();
    EXPECT_EQ(zc->GetCurrentState(), State::Dead);
}

}  // namespace zombie_test
