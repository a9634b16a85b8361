#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    /// A free-floating sphere (radius 0.5) with no gravity and no damping.
    Rigidbody* FreeSphere(float mass, Vector3 p = {0, 20, 0}) {
        auto* rb = Body(Sphere(p, 0.5f), mass);
        rb->set_useGravity(false);
        rb->set_drag(0);
        rb->set_angularDrag(0);
        return rb;
    }
};

TEST_F(RigidbodyTest, ForcesAndTorquesActAsTheirModeSays) {
    // mass 2, radius 0.5: inertia 2/5 m r^2 = 0.2 about every axis; dt = 0.02.
    struct Case {
        ForceMode mode;
        float dv;  // from a force of 10 along X
        float dw;  // from a torque of 1 about Y
    };
    const Case cases[] = {
        {ForceMode::Force, 10 * 0.02f / 2, 1 * 0.02f / 0.2f},
        {ForceMode::Acceleration, 10 * 0.02f, 1 * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 1 / 0.2f},
        {ForceMode::VelocityChange, 10.0f, 1.0f},
    };
    for (const auto& c : cases) {
        engine::Runtime::Reset();
        auto* rb = FreeSphere(2);
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 1, 0}, c.mode);
        EXPECT_EQ(rb->velocity().x, 0.0f) << "applied at the next step, not at the call";
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(rb->angularVelocity().y, c.dw, 1e-3f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.dv, 1e-4f) << "used once";
    }
}

TEST_F(RigidbodyTest, SetInertiaReplacesTheShapes) {
    auto* rb = FreeSphere(2);
    Steps(1);
    EXPECT_NEAR(rb->inertiaTensor().y, 0.2f, 1e-4f);
    rb->set_inertiaTensor({4, 4, 4});
    rb->AddTorque({0, 2, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesAccumulateUntilTheStep) {
    auto* rb = FreeSphere(1);
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    rb->AddForce({2, 0, 0}, ForceMode::VelocityChange);
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityReadsBackAtOnceAndMovesTheObjectAtTheStep) {
    auto* rb = FreeSphere(1);
    rb->set_velocity({5, 0, 0});
    EXPECT_EQ(rb->velocity(), (Vector3{5, 0, 0}));
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 0.1f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, GravityPullsDynamicBodiesAndTheirObjectsFollow) {
    auto* rb = Body(Sphere({0, 10, 0}), 1);
    Steps(50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(rb->transform()->position().y, 10 - 0.5f * 9.81f, 0.15f);
}

TEST_F(RigidbodyTest, ABodyFallingPastTheFallLimitIsHeldThereUntilCodeMovesIt) {
    Physics::set_fallLimit(-20.0f);
    auto* rb = Body(Sphere({0, 0, 0}), 1);
    Steps(150);  // three seconds of free fall: about 44 units
    const float stoppedAt = rb->position().y;
    EXPECT_LT(stoppedAt, -20.0f);
    EXPECT_GT(stoppedAt, -22.0f) << "stopped in the step that crossed the limit";
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    rb->AddForce({0, -1000, 0});  // pushes do not move it on
    rb->set_velocity({0, -10, 0});
    Steps(5);
    EXPECT_FLOAT_EQ(rb->position().y, stoppedAt);

    rb->set_position({0, 5, 0});  // re-armed by code: it falls again
    Steps(10);
    EXPECT_LT(rb->position().y, 5.0f);
    EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, DragSlowsLinearAndAngularMotionPerStep) {
    auto* rb = FreeSphere(1);
    rb->set_drag(5);
    rb->set_angularDrag(10);
    rb->set_velocity({10, 0, 0});
    rb->set_angularVelocity({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 10 * (1 - 5 * 0.02f), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 10 * (1 - 10 * 0.02f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
    auto* rb = Body(Sphere({0, 10, 0}), 1);
    rb->set_isKinematic(true);
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(rb->transform()->position(), (Vector3{0, 10, 0}));
    rb->transform()->set_position({3, 10, 0});
    Steps(1);
    EXPECT_EQ(rb->transform()->position(), (Vector3{3, 10, 0}));
    EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 1, 0}, 20));

    // A kinematic body pushes a dynamic one out of its way.
    auto* ball = Body(Sphere({5, 10, 0}, 0.5f), 1);
    ball->set_useGravity(false);
    for (int i = 0; i < 25; ++i) {
        rb->MovePosition(rb->position() + Vector3{0.1f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(ball->transform()->position().x, 5.2f);

    rb->set_isKinematic(false);  // the simulation takes over at the next step
    Steps(5);
    EXPECT_LT(rb->transform()->position().y, 10.0f);
}

TEST_F(RigidbodyTest, FrozenRotationAxesDoNotTurn) {
    auto* rb = FreeSphere(1);
    rb->set_constraints(RigidbodyConstraints::FreezeRotationX);
    rb->AddTorque({5, 5, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_EQ(rb->angularVelocity().x, 0.0f);
    EXPECT_NEAR(rb->angularVelocity().y, 5.0f, 1e-4f);
    rb->set_constraints(RigidbodyConstraints::None);  // replaces, does not add
    rb->AddTorque({5, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().x, 5.0f, 1e-4f);

    auto* still = FreeSphere(1, {5, 20, 0});
    still->set_constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    still->set_useGravity(true);
    still->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(still->transform()->position().y, 20.0f, 1e-4f);
    EXPECT_EQ(still->angularVelocity(), (Vector3{}));
}

TEST_F(RigidbodyTest, AngularSpeedIsCappedByTheBodyOrTheGlobalDefault) {
    EXPECT_EQ(Physics::defaultMaxAngularVelocity(), 50.0f);
    auto* follows = FreeSphere(1);
    auto* own = FreeSphere(1, {5, 20, 0});
    own->set_maxAngularVelocity(7);
    follows->set_angularVelocity({0, 200, 0});
    own->set_angularVelocity({0, 200, 0});
    Steps(1);
    EXPECT_NEAR(follows->angularVelocity().magnitude(), 50.0f, 1e-3f);
    EXPECT_NEAR(own->angularVelocity().magnitude(), 7.0f, 1e-3f);

    Physics::set_defaultMaxAngularVelocity(100);  // what the vehicle does in its angular-velocity mode
    follows->set_angularVelocity({0, 200, 0});
    own->set_angularVelocity({0, 200, 0});
    Steps(1);
    EXPECT_EQ(follows->maxAngularVelocity(), 100.0f);
    EXPECT_NEAR(follows->angularVelocity().magnitude(), 100.0f, 1e-3f);
    EXPECT_NEAR(own->angularVelocity().magnitude(), 7.0f, 1e-3f);
}

TEST_F(RigidbodyTest, MoveRotationTurnsTheBodyAtTheNextStep) {
    auto* rb = FreeSphere(1);
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    rb->MoveRotation(target);
    Steps(1);
    EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), target), 0.1f);
    EXPECT_LT(Quaternion::Angle(rb->rotation(), target), 0.1f);
}

TEST_F(RigidbodyTest, SphereRollsAndComesToRestOnTheRoad) {
    Road();
    auto* rb = Body(Sphere({0, 0.6f, 0}, 0.5f), 1);
    rb->set_drag(0.5f);
    rb->set_angularDrag(0.5f);
    rb->set_velocity({0, 0, 4});
    Steps(25);
    EXPECT_GT(rb->angularVelocity().magnitude(), 1.0f) << "it rolls, not slides";
    Steps(600);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    const Vector3 p = rb->transform()->position();
    EXPECT_GT(p.z, 2.0f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "rests on the road, not in it";
}

TEST_F(RigidbodyTest, SharedMaterialFrictionTakesEffectAtTheNextStep) {
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamicFriction = 0;
    Road()->set_sharedMaterial(ice);
    Rigidbody* boxes[2];
    for (int i = 0; i < 2; ++i) {
        auto* box = Box({static_cast<float>(i) * 5, 0.2f, 0}, {1, 0.4f, 1});  // flat: it slides, never tips
        box->set_sharedMaterial(ice);
        boxes[i] = Body(box, 1);
        boxes[i]->set_drag(0);
    }
    Steps(10);  // settle
    for (auto* rb : boxes) rb->set_velocity({0, 0, 5});
    Steps(10);
    for (auto* rb : boxes) EXPECT_NEAR(rb->velocity().z, 5.0f, 0.05f) << "no friction on ice";
    ice->dynamicFriction = 1;  // the vehicle changes it every step; every user sees it
    Steps(50);
    for (auto* rb : boxes) EXPECT_NEAR(rb->velocity().z, 0.0f, 0.05f);

    // A user of the material leaves; the one left still follows its edits.
    Object::Destroy(boxes[1]->gameObject());
    Frames(1);
    ice->dynamicFriction = 0;
    boxes[0]->set_velocity({0, 0, 5});
    Steps(10);  // contact points made at rest keep their old friction until the slide replaces them
    const float sliding = boxes[0]->velocity().z;
    EXPECT_GT(sliding, 4.0f);
    Steps(10);
    EXPECT_NEAR(boxes[0]->velocity().z, sliding, 0.05f) << "no friction on ice again";
}

TEST_F(RigidbodyTest, BodiesOnInactiveObjectsStandStill) {
    auto* rb = Body(Sphere({0, 10, 0}), 1);
    rb->gameObject()->SetActive(false);
    Steps(10);
    EXPECT_EQ(rb->transform()->position(), (Vector3{0, 10, 0}));
    rb->gameObject()->SetActive(true);
    Steps(10);
    EXPECT_LT(rb->transform()->position().y, 10.0f);
}

struct Driver : Component {
    Rigidbody* rb = nullptr;
    int steps = 0;
    float seenY = 0;
    void FixedUpdate() override {
        ++steps;
        seenY = rb->transform()->position().y;
        rb->set_velocity({1, rb->velocity().y, 0});
    }
};

TEST_F(RigidbodyTest, TheFrameLoopStepsAfterEveryFixedUpdate) {
    auto* rb = Body(Sphere({0, 10, 0}), 1);
    auto* d = rb->gameObject()->AddComponent<Driver>();
    d->rb = rb;
    Frames(1, 0.02f);
    Frames(1, 0.02f);
    ASSERT_EQ(d->steps, 2);
    EXPECT_LT(d->seenY, 10.0f) << "the second FixedUpdate sees the pose written back by the first step";
    EXPECT_NEAR(rb->transform()->position().x, 0.04f, 1e-4f);
}

TEST_F(RigidbodyTest, ColliderCentreOffsetsTheBodyButNotTheObject) {
    Road();
    auto* s = Sphere({0, 3, 0}, 0.5f);
    s->set_center({0, 1, 0});
    Body(s, 1);
    Steps(150);
    EXPECT_NEAR(s->transform()->position().y, -0.5f, 0.05f)
        << "the sphere rests on the road 1 above the object";
    EXPECT_EQ(s->attachedRigidbody(), s->GetComponent<Rigidbody>());
}

TEST_F(RigidbodyTest, CollidersOnChildObjectsRideAlongWithoutPushingTheirBody) {
    auto* rb = FreeSphere(1, {0, 5, 0});
    auto* child = GameObject::Create("armour", rb->transform());
    child->transform()->set_localPosition({0.5f, 0, 0});
    auto* box = child->AddComponent<BoxCollider>();
    box->set_size({1, 1, 1});  // overlaps the sphere
    Steps(20);
    EXPECT_LT(rb->velocity().magnitude(), 1e-4f);
    EXPECT_EQ(rb->transform()->position(), (Vector3{0, 5, 0}));

    rb->set_velocity({0, 0, 10});
    Steps(10);  // 2 units along +Z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.9f, 20, 2}, {0, -1, 0}, hit, 30));
    EXPECT_EQ(hit.collider, box);
}

TEST_F(RigidbodyTest, ThrownRagdollBoneLeavesItsKinematicRest) {
    // A bone at rest: kinematic, collider off; thrown: dynamic, collider on, one impulse up.
    Road();
    auto* bone = Sphere({0, 1, 0}, 0.2f);
    auto* rb = Body(bone, 5);
    rb->set_isKinematic(true);
    bone->set_enabled(false);
    Steps(5);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 3.5f)) << "a resting bone is not hit";
    EXPECT_EQ(rb->transform()->position(), (Vector3{0, 1, 0}));

    rb->set_isKinematic(false);
    bone->set_enabled(true);
    rb->AddForce({0, 400, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 30, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 400.0f / 5 - 9.81f * 0.02f, 0.01f);
    EXPECT_GT(rb->angularVelocity().y, 0.0f);
    EXPECT_GT(rb->transform()->position().y, 1.5f);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 5));
}

TEST_F(RigidbodyTest, AnIdleBoneCarriedByItsZombieWakesWhereItsTransformStands) {
    // While it rests (kinematic, collider off) the step passes the bone over; its zombie walks and turns,
    // taking it along. Waking it (collider on, or thrown) must start from where it stands now.
    struct Case {
        const char* name;
        bool thrown;
    };
    for (const Case c : {Case{"collider on", false}, Case{"thrown", true}}) {
        engine::Runtime::Reset();
        auto* zombie = At("zombie", {0, 0, 0});
        auto* bone = Sphere({0, 1.5f, 0.5f}, 0.2f);
        bone->transform()->SetParent(zombie->transform());
        auto* rb = Body(bone, 5);
        rb->set_useGravity(false);
        rb->set_isKinematic(true);
        bone->set_enabled(false);
        Steps(2);
        for (int i = 1; i <= 10; ++i) {
            zombie->transform()->SetPositionAndRotation({0.5f * i, 0, 2.0f * i},
                                                        Quaternion::Euler(0, 9.0f * i, 0));
            Steps(1);
        }
        const Vector3 stands = rb->transform()->position();
        const Quaternion facing = rb->transform()->rotation();
        EXPECT_GT((stands - Vector3{0, 1.5f, 0.5f}).magnitude(), 10.0f) << c.name;

        if (c.thrown) rb->set_isKinematic(false);
        bone->set_enabled(true);
        Physics::SyncTransforms();
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(stands + Vector3{0, 3, 0}, {0, -1, 0}, hit, 5)) << c.name;
        EXPECT_EQ(hit.collider, bone) << c.name;
        EXPECT_FALSE(Physics::Raycast({0, 4.5f, 0.5f}, {0, -1, 0}, 5))
            << c.name << ": nothing where it rested before";
        Steps(1);
        EXPECT_LT((rb->transform()->position() - stands).magnitude(), 1e-4f) << c.name;
        EXPECT_GT(Quaternion::Dot(rb->transform()->rotation(), facing), 0.9999f) << c.name;
    }
}

TEST_F(RigidbodyTest, NestedBodiesEachKeepTheirSimulatedPose) {
    // A falling parent with a free-floating body below it in the hierarchy (as ragdoll bones are nested).
    auto* parent = Body(Sphere({0, 10, 0}), 1);
    auto* child = FreeSphere(1, {3, 10, 0});
    child->transform()->SetParent(parent->transform());
    // Registration order decides the write-back order; put the child first.
    parent->set_enabled(false);
    parent->set_enabled(true);
    child->set_velocity({1, 0, 0});
    Steps(25);
    EXPECT_LT(parent->transform()->position().y, 9.0f);
    EXPECT_NEAR(child->transform()->position().y, 10.0f, 1e-3f) << "not dragged down by its falling parent";
    EXPECT_NEAR(child->transform()->position().x, 3.5f, 1e-3f);
}

TEST_F(RigidbodyTest, LayersSetNotToCollidePassThroughAndTriggersNeverBlock) {
    constexpr int kPlayer = 9, kGround = 10;
    auto* road = Road();
    road->gameObject()->layer = kGround;
    auto* trigger = Box({-3, 2, 0}, {2, 0.2f, 2});
    trigger->set_isTrigger(true);
    Physics::IgnoreLayerCollision(kPlayer, kGround);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kPlayer));
    auto* ghost = Body(Sphere({3, 1, 0}, 0.5f, kPlayer), 1);
    auto* ball = Body(Sphere({-3, 3, 0}, 0.5f), 1);
    Steps(50);
    EXPECT_LT(ghost->transform()->position().y, -1.0f) << "falls through the road";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "through the trigger, onto the road";
    Physics::IgnoreLayerCollision(kPlayer, kGround, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kGround));
}

}  // namespace
}  // namespace physics_test
