#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"
#include "zombies/ZombieAdjuster.h"
#include "zombies/ZombieAnimation.h"
#include "zombies/ZombieRagdoll.h"

namespace {

using namespace engine;

/// A model at (10, 0, 0) with hips (mass 2, unit inertia), a spine on the hips, and an inactive spare
/// body that is not part of the ragdoll.
class ZombieRagdollTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* root = GameObject::Create("Zombie");
        root->transform()->set_position({10, 0, 0});
        model = GameObject::Create("Model", root->transform());
        ragdoll = model->AddComponent<ZombieRagdoll>();

        auto* hipsObject = GameObject::Create("Hips", model->transform());
        hipsObject->transform()->set_localPosition({0, 1, 0});
        hips = hipsObject->AddComponent<Rigidbody>();
        hips->set_mass(2.0f);
        hips->set_inertiaTensor({1, 1, 1});
        hipsObject->AddComponent<BoxCollider>()->set_size({0.5f, 0.5f, 0.3f});

        auto* spineObject = GameObject::Create("Spine", hipsObject->transform());
        spineObject->transform()->set_localPosition({0, 0.6f, 0});
        spineObject->transform()->set_localRotation(Quaternion::Euler(0, 0, 10));
        spine = spineObject->AddComponent<Rigidbody>();
        spineObject->AddComponent<SphereCollider>()->set_radius(0.2f);

        auto* spareObject = GameObject::Create("Spare", model->transform());
        spareObject->SetActive(false);
        spareObject->AddComponent<Rigidbody>();
        spareObject->AddComponent<SphereCollider>();

        ragdoll->impactRigidbody = hips;
        ragdoll->CacheComponents();
    }

    void Steps(int n) { PhysicsSteps(n); }
    bool AllKinematic() const {
        for (auto& b : ragdoll->ragdollRigidbodies)
            if (!b->isKinematic()) return false;
        return true;
    }
    int EnabledColliders() const {
        int n = 0;
        for (auto& c : ragdoll->ragdollColliders) n += c->enabled() ? 1 : 0;
        return n;
    }

    GameObject* model = nullptr;
    ZombieRagdoll* ragdoll = nullptr;
    Rigidbody* hips = nullptr;
    Rigidbody* spine = nullptr;
};

TEST_F(ZombieRagdollTest, CachingRecordsTheActiveBodiesAndLeavesThemKinematicWithCollidersOff) {
    ASSERT_EQ(ragdoll->ragdollRigidbodies.size(), 2u) << "the inactive spare is not part of it";
    EXPECT_EQ(ragdoll->ragdollColliders.size(), 2u);
    ASSERT_EQ(ragdoll->ragdollDatas.size(), 2u);
    EXPECT_EQ(ragdoll->ragdollDatas.at(hips).position, (Vector3{0, 1, 0}));
    EXPECT_EQ(ragdoll->ragdollDatas.at(spine).position, (Vector3{0, 0.6f, 0}));
    EXPECT_TRUE(AllKinematic());
    EXPECT_EQ(EnabledColliders(), 0);

    const Vector3 before = hips->transform()->position();
    Steps(20);
    EXPECT_EQ(hips->transform()->position(), before) << "kinematic bodies ignore gravity";
}

struct ThrowCase {
    const char* what;
    Vector3 sourceFromModel;
    Vector3 impulse;  // expected, before dividing by the mass
};

TEST_F(ZombieRagdollTest, ThrowIsUpAndAwayFromTheSourceWhateverItsHeight) {
    const ThrowCase cases[] = {
        {"source at the model", {0, 0, 0}, {0, 400, 0}},
        {"source behind on -X", {-2, 0, 0}, {400, 400, 0}},
        {"source ahead on +Z", {0, 0, 3}, {0, 400, -400}},
        {"source straight below", {0, -5, 0}, {0, 400, 0}},
        {"source low and to the side", {-3, -4, 0}, {240, 400, 0}},
    };
    for (const ThrowCase& c : cases) {
        SCOPED_TRACE(c.what);
        ragdoll->ResetRagdoll();
        Steps(1);  // settle the reset pose and clear any speed
        ragdoll->EnableRagdoll(model->transform()->position() + c.sourceFromModel);
        EXPECT_FALSE(hips->isKinematic());
        EXPECT_FALSE(spine->isKinematic());
        EXPECT_EQ(EnabledColliders(), 2);
        Steps(1);
        const Vector3 expected = c.impulse / hips->mass() + Physics::gravity() * Time::fixedDeltaTime();
        EXPECT_NEAR(hips->velocity().x, expected.x, 0.5f);
        EXPECT_NEAR(hips->velocity().y, expected.y, 0.5f);
        EXPECT_NEAR(hips->velocity().z, expected.z, 0.5f);
        const Vector3 spin = c.impulse * (30.0f / 400.0f);  // unit inertia
        EXPECT_NEAR(hips->angularVelocity().x, spin.x, 0.5f);
        EXPECT_NEAR(hips->angularVelocity().y, spin.y, 0.5f);
        EXPECT_NEAR(hips->angularVelocity().z, spin.z, 0.5f);
    }
}

TEST_F(ZombieRagdollTest, ResetReturnsEveryBodyToItsRestPoseForTheNextThrow) {
    ragdoll->EnableRagdoll(model->transform()->position() + Vector3{-1, 0, 0});
    Steps(30);
    ASSERT_GT(hips->transform()->localPosition().y, 1.5f) << "the throw moved the hips";

    ragdoll->ResetRagdoll();
    EXPECT_EQ(hips->transform()->localPosition(), (Vector3{0, 1, 0}));
    EXPECT_EQ(spine->transform()->localPosition(), (Vector3{0, 0.6f, 0}));
    EXPECT_LT(Quaternion::Angle(spine->transform()->localRotation(), Quaternion::Euler(0, 0, 10)), 0.01f);
    EXPECT_TRUE(AllKinematic());
    EXPECT_EQ(EnabledColliders(), 0);
    Steps(10);
    EXPECT_EQ(hips->transform()->localPosition(), (Vector3{0, 1, 0})) << "it stays put until thrown again";

    // A second life's throw starts from rest, not from the first flight's speed.
    ragdoll->EnableRagdoll(model->transform()->position());
    Steps(1);
    EXPECT_NEAR(hips->velocity().x, 0.0f, 0.5f);
    EXPECT_NEAR(hips->velocity().y, 200.0f, 0.5f);
}

TEST_F(ZombieRagdollTest, DisablingKeepsThePoseButStopsTheSimulation) {
    ragdoll->EnableRagdoll(model->transform()->position());
    Steps(10);
    ragdoll->DisableRagdoll();
    const Vector3 at = hips->transform()->position();
    Steps(10);
    EXPECT_EQ(hips->transform()->position(), at);
    EXPECT_EQ(EnabledColliders(), 0);
}

TEST_F(ZombieRagdollTest, AModelWithoutBodiesDoesNothing) {
    auto* bare = GameObject::Create("Bare")->AddComponent<ZombieRagdoll>();
    bare->CacheComponents();
    bare->ResetRagdoll();
    bare->DisableRagdoll();
    bare->EnableRagdoll({1, 2, 3});
    EXPECT_TRUE(bare->ragdollRigidbodies.empty());
}

class ZombieAnimationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* root = GameObject::Create("Zombie");
        animation = root->AddComponent<ZombieAnimation>();
        animator = GameObject::Create("Model", root->transform())->AddComponent<Animator>();
        animation->CacheComponents();
    }
    float Speed() const { return animator->GetFloat(Animator::StringToHash("Speed")); }
    bool Moving() const { return animator->GetBool(Animator::StringToHash("Moving")); }
    bool AttackPending() const { return animator->IsTriggerSet(Animator::StringToHash("Attack")); }

    ZombieAnimation* animation = nullptr;
    Animator* animator = nullptr;
};

TEST_F(ZombieAnimationTest, CachesTheModelsAnimatorAndHashesTheParameterNames) {
    EXPECT_EQ(animation->animator.get(), animator);
    EXPECT_EQ(animation->speedHash, Animator::StringToHash("Speed"));
    EXPECT_EQ(animation->movingHash, Animator::StringToHash("Moving"));
    EXPECT_EQ(animation->attackHash, Animator::StringToHash("Attack"));
}

TEST_F(ZombieAnimationTest, LeavingTheChaseKeepsMovingOnWithSpeedZero) {
    animation->SetChasing(true);
    EXPECT_TRUE(Moving());
    EXPECT_EQ(Speed(), 1.0f);
    animation->SetChasing(false);
    EXPECT_TRUE(Moving());
    EXPECT_EQ(Speed(), 0.0f);
    animation->SetMoving(false);
    EXPECT_FALSE(Moving());
}

TEST_F(ZombieAnimationTest, ResetClearsEveryParameterAndThePendingStrikeAndEnablesTheAnimator) {
    animation->SetChasing(true);
    animation->Attack();
    EXPECT_TRUE(AttackPending());
    animation->Disable();
    EXPECT_FALSE(animator->enabled());

    animation->ResetAnimator();
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_FALSE(Moving());
    EXPECT_FALSE(AttackPending());
}

TEST(ZombieAdjusterTest, TurnsOffShadowsAndOffScreenWorkOfEveryMeshAndTheModelsAnimator) {
    engine::Runtime::Reset();
    auto* root = GameObject::Create("Zombie");
    auto* model = GameObject::Create("Model", root->transform());
    auto* animator = model->AddComponent<Animator>();
    auto* head = GameObject::Create("Head", model->transform());
    auto* variant = GameObject::Create("OtherHead", model->transform());
    variant->SetActive(false);
    std::vector<SkinnedMeshRenderer*> meshes{head->AddComponent<SkinnedMeshRenderer>(),
                                             variant->AddComponent<SkinnedMeshRenderer>()};
    for (auto* m : meshes) m->updateWhenOffscreen = true;
    auto* adjuster = root->AddComponent<ZombieAdjuster>();

    adjuster->AdjustZombieMesh();
    for (auto* m : meshes) {
        EXPECT_FALSE(m->updateWhenOffscreen);
        EXPECT_EQ(m->shadowCastingMode, ShadowCastingMode::Off);
        EXPECT_FALSE(m->receiveShadows);
    }
    EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::CullCompletely);
    engine::Runtime::Reset();
}

}  // namespace
