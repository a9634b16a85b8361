#include <gtest/gtest.h>

#include <functional>

#include "content/RagdollSkin.h"
#include "platform/core/Runtime.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// A scaled, turned model with a two-bone chain and a part bound to the outer bone, as a zombie's model is.
class RagdollSkinTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        model = GameObject::Create("Model");
        model->transform()->SetPositionAndRotation({4, 0, -2}, Quaternion::Euler({0, 35, 0}));
        model->transform()->set_localScale(Vector3::one() * 1.35f);
        hips = GameObject::Create("Hips", model->transform())->transform();
        hips->set_localPosition({0, 0.9f, 0});
        spine = GameObject::Create("Spine", hips)->transform();
        spine->set_localPosition({0, 0.4f, 0});
        part = GameObject::Create("Torso", model->transform())->transform();
        part->set_localPosition({0.1f, 1.2f, 0.05f});
        part->set_localRotation(Quaternion::Euler({0, 10, 0}));
        skin = model->AddComponent<content::RagdollSkin>();
        skin->Bind(part, spine);
        Frames(1);
        restLocal = part->localPosition();
        offsetInSpine = spine->InverseTransformPoint(part->position());
        turnFromSpine = Quaternion::Inverse(spine->rotation()) * part->rotation();
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    GameObject* model = nullptr;
    engine::Transform* hips = nullptr;
    engine::Transform* spine = nullptr;
    engine::Transform* part = nullptr;
    content::RagdollSkin* skin = nullptr;
    Vector3 restLocal, offsetInSpine;
    Quaternion turnFromSpine;
};

TEST_F(RagdollSkinTest, APartFollowsItsFallingBoneThroughTheChain) {
    hips->SetPositionAndRotation(hips->position() + Vector3{0.3f, -0.6f, 0.2f},
                                 Quaternion::Euler({70, 20, -15}));
    spine->set_localRotation(Quaternion::Euler({-25, 0, 40}));
    Frames(1);
    ExpectNear(part->position(), spine->TransformPoint(offsetInSpine));
    const Quaternion want = spine->rotation() * turnFromSpine;
    EXPECT_NEAR(std::abs(Quaternion::Dot(part->rotation(), want)), 1.0f, 1e-5f);
}

TEST_F(RagdollSkinTest, WhileTheBonesRestTheMovingModelLeavesThePartUntouched) {
    const std::uint32_t before = part->version();
    const Vector3 local = part->localPosition();
    ExpectNear(local, restLocal);
    model->transform()->set_position({9, 0, 5});
    Frames(3);
    // Only the model's move reaches the part; the skin writes nothing of its own.
    EXPECT_EQ(part->version(), before + 1);
    EXPECT_EQ(part->localPosition(), local);
}

// The skin poses a part again only when its bone's chain or the part itself moved: a binding's offset
// changed meanwhile shows where it was not posed again (the part keeps its pose) and where it was (the part
// takes the new offset).
TEST_F(RagdollSkinTest, APartIsPosedAgainOnlyWhenItsChainOrItselfMoved) {
    const struct Case {
        const char* what;
        std::function<void()> move;
        bool posedAgain;
    } cases[] = {
        {"nothing moved", [] {}, false},
        {"the model moved",
         [this] {
             model->transform()->set_position({9, 0, 5});
         },
         false},
        {"the bone turned",
         [this] {
             spine->set_localRotation(Quaternion::Euler({0, 0, 30}));
         },
         true},
        {"a bone between it and the model moved",
         [this] {
             hips->set_localPosition({0.2f, 0.8f, 0});
         },
         true},
        {"the part was moved by hand",
         [this] {
             part->set_localPosition({0, 3, 0});
         },
         true},
        {"the bone left the model, which then moved",
         [this] {
             spine->SetParent(nullptr);
             model->transform()->set_position({9, 0, 5});
         },
         true},
    };
    for (const Case& c : cases) {
        SetUp();
        const Vector3 posed = part->localPosition();
        skin->bindings[0].offsetPosition += Vector3{0, 0.25f, 0};
        c.move();
        Frames(1);
        const Vector3 want = spine->TransformPoint(skin->bindings[0].offsetPosition);
        if (c.posedAgain) {
            SCOPED_TRACE(c.what);
            ExpectNear(part->position(), want);
        } else {
            EXPECT_EQ(part->localPosition(), posed) << c.what;
        }
    }
}

}  // namespace
