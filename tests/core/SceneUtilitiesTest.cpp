/*
 * Steps small scene components through counted frames and checks the active flag, position,
 * rotation or animator weights they leave behind. A frame counts as 1/60 s, so the frame counts
 * stand for times: 60 frames are one second. The timed and moving components act on their own as
 * frames run, while the inverse kinematics controls are driven by evaluating the animator by hand.
 * One typed test covers both hands, with a small traits table naming the goal and target field of
 * each.
 */
#include <gtest/gtest.h>

#include "core/IKControlLeft.h"
#include "core/IKControlRight.h"
#include "core/PlayerFollower.h"
#include "core/Rotator.h"
#include "core/ScaleAndMove.h"
#include "core/TurnItOff.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using SceneUtilitiesTest = testing_support::EngineTest;
// Passed to the frame step explicitly where a speed is worked out, so that the distance covered
// per frame is divided by the same time that the follower was given.
constexpr float kDt = 1.0f / 60.0f;

TEST_F(SceneUtilitiesTest, TurnItOffSwitchesOffOnceAndStaysOnWhenShownAgain) {
    auto* go = GameObject::Create("flash");
    go->AddComponent<TurnItOff>();
    Frames(12);  // 0.2 s
    EXPECT_TRUE(go->activeSelf());
    // 18 frames in all, 0.3 s, so the switch-off has to fall between 0.2 s and 0.3 s.
    Frames(6);
    EXPECT_FALSE(go->activeSelf());

    go->SetActive(true);
    // Two seconds, many times the first delay: a timer started again by the second enable would
    // have run out by now.
    Frames(120);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(SceneUtilitiesTest, ScaleAndMoveClosesTwoSecondsAfterEachEnable) {
    auto* go = GameObject::Create("panel");
    go->AddComponent<Utilities::ScaleAndMove>();
    Frames(114);  // 1.9 s
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    // 122 frames in all, about 2.03 s, just past the two-second close.
    Frames(8);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->transform()->localScale(), Vector3::zero());

    // Closing left the scale at zero, so it is put back by hand before the panel is shown again.
    go->transform()->set_localScale(Vector3::one());
    go->SetActive(true);
    Frames(60);
    EXPECT_TRUE(go->activeSelf());
    // With the 60 frames above this makes 122 again, so the second showing gets two full seconds
    // of its own.
    Frames(62);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(SceneUtilitiesTest, RotatorTurnsAboutItsOwnAxesInGameTimeOnlyWhileEnabled) {
    auto* go = GameObject::Create("spinner");
    // The tilt sets the object's own up axis apart from the world's. A turn about the object's
    // axis multiplies on the right, tilt * turn; a turn about the world's axis would give turn *
    // tilt, and the checks below would fail.
    const Quaternion tilt = Quaternion::Euler(0, 0, 30);
    go->transform()->set_rotation(tilt);
    auto* r = go->AddComponent<Utilities::Rotator>();
    r->rotationVector = {0, 1, 0};
    // Degrees per second: 60 frames make a quarter turn.
    r->rotationSpeed = 90;

    Frames(60);
    Quaternion quarter = tilt * Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), quarter), 0.05f);

    Time::set_timeScale(0);
    // Half a second of real frames would add 45 degrees if the turn did not follow the time scale.
    Frames(30);
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), quarter), 0.05f) << "paused";
    Time::set_timeScale(1);

    r->set_enabled(false);
    Frames(30);
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), quarter), 0.05f) << "disabled";
    r->set_enabled(true);
    // One more enabled second takes the total from 90 to 180 degrees. If the disabled half second
    // were caught up, it would be 225.
    Frames(60);
    EXPECT_LT(
        Quaternion::Angle(go->transform()->rotation(), tilt * Quaternion::AngleAxis(180, Vector3::up())),
        0.05f);
}

// Moves its object by a fixed step every frame.
struct Walker : Component {
    Vector3 step;
    void Update() override { transform()->set_position(transform()->position() + step); }
};

struct FollowRig {
    Walker* target;
    Utilities::PlayerFollower* follower;
};

// Nothing here hands the follower its target. The two objects only share a parent, and the test
// without a parent expects the follower not to move, so keep this hierarchy when changing the rig.
FollowRig MakeRig(bool smooth) {
    auto* parent = GameObject::Create("rig");
    auto* player = GameObject::Create("player", parent->transform());
    auto* followerGo = GameObject::Create("camera", parent->transform());
    // The follower updates before the walker, so an exact follow must come from its late update.
    auto* follower = followerGo->AddComponent<Utilities::PlayerFollower>();
    follower->smoothFollow = smooth;
    follower->smoothTime = 0.3f;
    auto* target = player->AddComponent<Walker>();
    return {target, follower};
}

TEST_F(SceneUtilitiesTest, PlayerFollowerWithoutSmoothingSitsOnItsTargetAfterEveryFrame) {
    auto rig = MakeRig(false);
    rig.target->step = {0.5f, 0, 0.25f};
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(rig.follower->transform()->position(), rig.target->transform()->position())
            << "frame " << i;
    }
}

TEST_F(SceneUtilitiesTest, PlayerFollowerWithSmoothingLagsAndKeepsBelowTenUnitsPerSecond) {
    auto rig = MakeRig(true);
    // The target jumps 100 units away. At no more than 10 units per second, 120 frames cover at
    // most 20 units, so well over 50 must remain.
    rig.target->transform()->set_position({100, 0, 0});
    Vector3 last = rig.follower->transform()->position();
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1, kDt);
        Vector3 now = rig.follower->transform()->position();
        fastest = std::max(fastest, Vector3::Distance(now, last) / kDt);
        last = now;
    }
    EXPECT_GT(Vector3::Distance(last, rig.target->transform()->position()), 50.0f) << "lags behind";
    // The lower bound shows that the follower really gets up to its limit, so that the upper bound
    // tests the cap and not just a slow start. The extra 1e-3 leaves room for float rounding.
    EXPECT_GT(fastest, 9.0f);
    EXPECT_LE(fastest, 10.0f + 1e-3f);

    // Close targets are reached.
    rig.target->transform()->set_position(last + Vector3{1, 0, 0});
    // Four seconds against a smoothing time of 0.3 s, ample for a gap of one unit.
    Frames(240);
    EXPECT_LT(Vector3::Distance(rig.follower->transform()->position(), rig.target->transform()->position()),
              1e-2f);
}

TEST_F(SceneUtilitiesTest, PlayerFollowerWithoutParentStaysPut) {
    auto* go = GameObject::Create("lonely");
    go->transform()->set_position({1, 2, 3});
    go->AddComponent<Utilities::PlayerFollower>();
    Frames(3);
    EXPECT_EQ(go->transform()->position(), (Vector3{1, 2, 3}));
}

// ---- inverse kinematics, both hands through one table ----

template <class Control>
struct IKSide;
// Gives the typed test the two things that differ between the controls: the animator goal and the
// field that holds the hand target.
template <>
struct IKSide<IKControlLeft> {
    static constexpr AvatarIKGoal goal = AvatarIKGoal::LeftHand;
    // Returns the field by reference, because the test assigns the target through it.
    static Ref<Transform>& Hand(IKControlLeft* c) { return c->leftHandObj; }
};
template <>
struct IKSide<IKControlRight> {
    static constexpr AvatarIKGoal goal = AvatarIKGoal::RightHand;
    static Ref<Transform>& Hand(IKControlRight* c) { return c->rightHandObj; }
};

template <class Control>
class IKControlTest : public testing_support::EngineTest {};
using IKControls = ::testing::Types<IKControlLeft, IKControlRight>;
TYPED_TEST_SUITE(IKControlTest, IKControls);

TYPED_TEST(IKControlTest, DrivesLookAndHandGoalsOnlyForTheTargetsThatAreSet) {
    using Side = IKSide<TypeParam>;
    constexpr AvatarIKGoal goal = Side::goal;
    constexpr AvatarIKGoal other =
        goal == AvatarIKGoal::LeftHand ? AvatarIKGoal::RightHand : AvatarIKGoal::LeftHand;
    auto* body = GameObject::Create("body");
    auto* animator = body->AddComponent<Animator>();
    auto* ik = body->AddComponent<TypeParam>();
    auto* look = GameObject::Create("look")->transform();
    look->set_position({0, 2, 5});
    auto* hand = GameObject::Create("hand")->transform();
    hand->SetPositionAndRotation({0.5f, 1, 0.5f}, Quaternion::Euler(0, 45, 0));
    // The typed test's base class depends on the type parameter, so inherited members are found
    // only through this->.
    this->Frames(1);

    // Active with a look target and no hand target: the look-at is driven, no hand goal is set.
    animator->SetIKPositionWeight(goal, 0.5f);
    // The control writes 1 when it drives a goal and 0 when it is inactive. Reading 0.5 back
    // therefore shows that it wrote nothing, which a start value of 0 or 1 could not tell apart.
    animator->SetIKRotationWeight(goal, 0.5f);
    ik->ikActive = true;
    ik->lookObj = look;
    animator->EvaluateIK();
    EXPECT_EQ(animator->lookAtWeight(), 1.0f);
    EXPECT_EQ(animator->lookAtPosition(), look->position());
    EXPECT_EQ(animator->GetIKPositionWeight(goal), 0.5f);
    EXPECT_EQ(animator->GetIKRotationWeight(goal), 0.5f);

    Side::Hand(ik) = hand;
    animator->EvaluateIK();
    EXPECT_EQ(animator->GetIKPositionWeight(goal), 1.0f);
    EXPECT_EQ(animator->GetIKRotationWeight(goal), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(goal), hand->position());
    EXPECT_LT(Quaternion::Angle(animator->GetIKRotation(goal), hand->rotation()), 1e-3f);
    EXPECT_EQ(animator->GetIKPositionWeight(other), 0.0f) << "the other hand is not touched";

    // A destroyed target counts as unset.
    Object::Destroy(look->gameObject());
    this->Frames(1);
    // The earlier passes left 1 here. A fresh value of 0.25 would be overwritten if the destroyed
    // look target still counted as set.
    animator->SetLookAtWeight(0.25f);
    animator->EvaluateIK();
    EXPECT_EQ(animator->lookAtWeight(), 0.25f);

    // Switching off sets the weights to zero instead of leaving them alone: the hand target is
    // still set and the look target is gone, yet both sides are released.
    ik->ikActive = false;
    animator->EvaluateIK();
    EXPECT_EQ(animator->GetIKPositionWeight(goal), 0.0f);
    EXPECT_EQ(animator->GetIKRotationWeight(goal), 0.0f);
    EXPECT_EQ(animator->lookAtWeight(), 0.0f);
}

}  // namespace
