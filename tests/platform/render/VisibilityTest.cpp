#include <gtest/gtest.h>

#include <functional>

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class VisibilityTest : public testing_support::EngineTest {
protected:
    // A camera at the origin looking along +Z.
    Camera* MakeCamera(Vector3 at = {}, Quaternion rot = Quaternion::identity()) {
        auto* go = GameObject::Create("Camera");
        go->transform()->SetPositionAndRotation(at, rot);
        return go->AddComponent<Camera>();
    }
    MeshRenderer* MakeBox(Vector3 at, float size = 1.0f) {
        auto* go = GameObject::Create("Box");
        go->transform()->set_position(at);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Box({size, size, size});
        return go->AddComponent<MeshRenderer>();
    }
};

TEST_F(VisibilityTest, FrustumAcceptsWhatIsAheadAndRejectsWhatIsBehindOrOutside) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60;
    cam->aspect = 1;
    Frustum f = cam->frustum();
    struct Case {
        Vector3 point;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, true},     // straight ahead (+Z is forward)
        {{0, 0, -10}, false},   // behind
        {{0, 0, 0.1f}, false},  // nearer than the near plane
        {{0, 0, 2000}, false},  // past the far plane
        {{5, 0, 10}, true},     // inside the 30 degree half-angle
        {{7, 0, 10}, false},    // outside it (tan 30 * 10 = 5.77)
        {{0, -5, 10}, true},   {{0, -6, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Contains(c.point), c.inside) << c.point.x << "," << c.point.y << "," << c.point.z;

    // A box that pokes into the view counts even though its centre is outside.
    EXPECT_TRUE(f.Intersects(Bounds{{7, 0, 10}, {1.5f, 0.5f, 0.5f}}));
    EXPECT_FALSE(f.Intersects(Bounds{{7, 0, 10}, {0.5f, 0.5f, 0.5f}}));
}

TEST_F(VisibilityTest, TurnedCameraSeesAlongItsOwnForward) {
    Camera* cam = MakeCamera({0, 0, 0}, Quaternion::Euler(0, 90, 0));  // facing +X
    EXPECT_TRUE(cam->frustum().Contains({10, 0, 0}));
    EXPECT_FALSE(cam->frustum().Contains({0, 0, 10}));
}

TEST_F(VisibilityTest, FlagDescribesTheLastRenderedFrame) {
    MakeCamera();
    MeshRenderer* ahead = MakeBox({0, 0, 10});
    MeshRenderer* behind = MakeBox({0, 0, -10});
    EXPECT_FALSE(ahead->isVisible()) << "nothing has been rendered yet";
    Frames(1);
    EXPECT_TRUE(ahead->isVisible());
    EXPECT_FALSE(behind->isVisible());

    // Moving into view changes nothing until the next frame renders.
    behind->transform()->set_position({0, 0, 20});
    EXPECT_FALSE(behind->isVisible());
    Frames(1);
    EXPECT_TRUE(behind->isVisible());
}

TEST_F(VisibilityTest, DisabledOrInactiveRenderersAndDisabledCamerasSeeNothing) {
    Camera* cam = MakeCamera();
    MeshRenderer* box = MakeBox({0, 0, 10});
    Frames(1);
    ASSERT_TRUE(box->isVisible());

    box->set_enabled(false);
    EXPECT_FALSE(box->isVisible());
    box->set_enabled(true);
    EXPECT_FALSE(box->isVisible()) << "re-enabled renderers wait for a rendered frame";
    Frames(1);
    EXPECT_TRUE(box->isVisible());

    box->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(box->isVisible());
    box->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(box->isVisible());

    cam->set_enabled(false);
    Frames(1);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(VisibilityTest, AnyEnabledCameraIsEnough) {
    MakeCamera();                                                 // looks along +Z
    Camera* back = MakeCamera({}, Quaternion::Euler(0, 180, 0));  // looks along -Z
    MeshRenderer* behind = MakeBox({0, 0, -10});
    Frames(1);
    EXPECT_TRUE(behind->isVisible());
    back->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(behind->isVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTransformAndScale) {
    MeshRenderer* box = MakeBox({1, 2, 3}, 2.0f);
    box->transform()->set_localScale({2, 1, 1});
    box->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.center.z, 3, 1e-4f);
    // Scaled to 4 along local X, which now points along world Z.
    EXPECT_NEAR(b.extents.z, 2, 1e-4f);
    EXPECT_NEAR(b.extents.x, 1, 1e-4f);

    // The box read once is kept: every later change of the pose, own or a parent's, must still show.
    auto* parent = GameObject::Create("Parent");
    box->transform()->SetParent(parent->transform());
    parent->transform()->set_position({10, 0, 0});
    EXPECT_NEAR(box->bounds().center.x, 11, 1e-4f) << "the parent moved";
    parent->transform()->set_localScale({1, 3, 1});
    EXPECT_NEAR(box->bounds().extents.y, 3, 1e-4f) << "the parent scaled";
    box->transform()->set_rotation(Quaternion::identity());
    EXPECT_NEAR(box->bounds().extents.x, 2, 1e-4f) << "turned back";
    EXPECT_NEAR(box->bounds().extents.z, 1, 1e-4f);
}

TEST_F(VisibilityTest, SkinnedRendererUsesItsLocalBoundsAndKeepsItsFlags) {
    MakeCamera();
    auto* go = GameObject::Create("Head");
    go->transform()->set_position({30, 0, 10});  // outside the view by its centre
    auto* head = go->AddComponent<SkinnedMeshRenderer>();
    head->updateWhenOffscreen = false;
    head->shadowCastingMode = ShadowCastingMode::Off;
    head->localBoundsOverride = Bounds{{-25, 0, 0}, {1, 1, 1}};  // the pose sits back in view
    Frames(1);
    EXPECT_TRUE(head->isVisible());

    GameObject* copy = GameObject::Instantiate(go);
    auto* copied = copy->GetComponent<SkinnedMeshRenderer>();
    EXPECT_FALSE(copied->updateWhenOffscreen);
    EXPECT_EQ(copied->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FALSE(copied->isVisible());
    Frames(1);
    EXPECT_TRUE(copied->isVisible());
    EXPECT_EQ(RenderSystem::Current().rendererCount(), 2);
}

TEST_F(VisibilityTest, DestroyedRenderersLeaveTheRenderList) {
    MakeCamera();
    MeshRenderer* a = MakeBox({0, 0, 10});
    MeshRenderer* b = MakeBox({0, 0, 12});
    MeshRenderer* c = MakeBox({0, 0, 14});
    Frames(1);
    Object::Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(RenderSystem::Current().rendererCount(), 2);
    b->transform()->set_position({0, 0, -10});
    Frames(1);
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
}

TEST_F(VisibilityTest, MaterialIsCopiedOnFirstUseWhileSharedMaterialIsShared) {
    auto shared = std::make_shared<Material>("Zombie", Color::green());
    MeshRenderer* a = MakeBox({0, 0, 10});
    MeshRenderer* b = MakeBox({0, 0, 10});
    a->sharedMaterial = shared;
    b->sharedMaterial = shared;
    shared->color = Color::red();
    EXPECT_EQ(b->sharedMaterial->color, Color::red());

    a->material()->color = Color::white();
    EXPECT_EQ(shared->color, Color::red()) << "the own copy must not write through";
    EXPECT_EQ(a->material(), a->material());
    EXPECT_EQ(a->material()->color, Color::white());

    a->sharedMaterial = shared;  // reassigned: the next own copy starts from it again
    EXPECT_EQ(a->material()->color, Color::red());
    EXPECT_NE(a->material(), shared.get());
}

// An animator set to cull completely skips frames while nothing below it is visible.
struct CountingIK : Component, IKReceiver {
    int calls = 0;
    void OnAnimatorIK(int) override { ++calls; }
};

TEST_F(VisibilityTest, AnimatorEvaluatesEveryFrameUnlessCulled) {
    MakeCamera();
    auto* root = GameObject::Create("Zombie");
    root->transform()->set_position({0, 0, -10});  // behind the camera
    auto* anim = root->AddComponent<Animator>();
    auto* ik = root->AddComponent<CountingIK>();
    auto* body = GameObject::Create("Body", root->transform());
    body->AddComponent<MeshFilter>()->mesh = Mesh::Box({1, 1, 1});
    body->AddComponent<MeshRenderer>();

    Frames(3);
    EXPECT_EQ(anim->evaluationCount(), 3);
    EXPECT_EQ(ik->calls, 3);

    anim->cullingMode = AnimatorCullingMode::CullCompletely;
    Frames(2);
    EXPECT_EQ(anim->evaluationCount(), 3);

    root->transform()->set_position({0, 0, 10});
    Frames(1);  // rendered visible at the end of this frame
    Frames(1);
    EXPECT_EQ(anim->evaluationCount(), 4);

    anim->set_enabled(false);
    Frames(2);
    EXPECT_EQ(anim->evaluationCount(), 4);
}

// The animator keeps its list of renderers below it; every way the tree below can change shape must reach it.
TEST_F(VisibilityTest, AnimatorSeesRenderersAddedRemovedOrMovedBelowIt) {
    MakeCamera();
    auto* root = GameObject::Create("Zombie");
    root->transform()->set_position({0, 0, 10});  // in view
    auto* anim = root->AddComponent<Animator>();
    auto* limb = GameObject::Create("Limb", root->transform());
    MeshRenderer* loose = MakeBox({2, 0, 10});  // in view, not under the animator
    Frames(1);
    ASSERT_TRUE(loose->isVisible());
    EXPECT_FALSE(anim->hasVisibleRenderer()) << "nothing drawn below it yet";

    loose->transform()->SetParent(limb->transform());
    EXPECT_TRUE(anim->hasVisibleRenderer()) << "a renderer moved in below it";
    loose->transform()->SetParent(nullptr);
    EXPECT_FALSE(anim->hasVisibleRenderer()) << "and moved out again";

    limb->AddComponent<MeshFilter>()->mesh = Mesh::Box({1, 1, 1});
    auto* own = limb->AddComponent<MeshRenderer>();
    Frames(1);
    EXPECT_TRUE(anim->hasVisibleRenderer()) << "a renderer added on a child";
    Object::Destroy(own);
    EXPECT_FALSE(anim->hasVisibleRenderer()) << "a renderer waiting for destruction counts no longer";
    Frames(1);
    EXPECT_FALSE(anim->hasVisibleRenderer());

    GameObject* deep = GameObject::Create("Hand", limb->transform());
    deep->AddComponent<MeshFilter>()->mesh = Mesh::Box({1, 1, 1});
    deep->AddComponent<MeshRenderer>();
    Frames(1);
    EXPECT_TRUE(anim->hasVisibleRenderer()) << "a new grandchild's renderer";
    Object::Destroy(deep);
    Frames(1);
    EXPECT_FALSE(anim->hasVisibleRenderer()) << "the grandchild destroyed";

    GameObject::Instantiate(loose->gameObject(), limb->transform());
    Frames(1);
    EXPECT_TRUE(anim->hasVisibleRenderer()) << "a copy placed below it";

    limb->SetActive(false);
    Frames(1);
    EXPECT_FALSE(anim->hasVisibleRenderer()) << "an inactive child's renderers are unseen";
    limb->SetActive(true);
    Frames(1);
    EXPECT_TRUE(anim->hasVisibleRenderer());
}

TEST_F(VisibilityTest, MeshRendererBoundsFollowItsFilterAndItsMesh) {
    auto* go = GameObject::Create("Box");
    go->transform()->set_position({1, 2, 3});
    auto* renderer = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero()) << "no filter: nothing drawn";

    auto* filter = go->AddComponent<MeshFilter>();
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero()) << "a filter without a mesh";
    filter->mesh = Mesh::Box({2, 2, 2});
    EXPECT_EQ(renderer->bounds().extents, Vector3::one());
    filter->mesh = Mesh::Box({4, 2, 2});
    EXPECT_EQ(renderer->bounds().extents, (Vector3{2, 1, 1})) << "the mesh swapped on the same filter";

    Object::Destroy(filter);
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero()) << "the filter waiting for destruction";
    Frames(1);
    EXPECT_EQ(renderer->bounds().extents, Vector3::zero());
    go->AddComponent<MeshFilter>()->mesh = Mesh::Box({6, 6, 6});
    EXPECT_EQ(renderer->bounds().extents, (Vector3{3, 3, 3})) << "a new filter";
    EXPECT_EQ(renderer->bounds().center, (Vector3{1, 2, 3}));

    GameObject* copy = GameObject::Instantiate(go);
    copy->GetComponent<MeshFilter>()->mesh = Mesh::Box({8, 8, 8});
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->bounds().extents, (Vector3{4, 4, 4}))
        << "the copy's own filter";
    EXPECT_EQ(renderer->bounds().extents, (Vector3{3, 3, 3}));
}

// The pass keeps a resting renderer's box: a mesh swapped in place under it (here one that would reach into
// the view) is seen once the renderer moves, is enabled again or has its box read.
TEST_F(VisibilityTest, ARestingRendererKeepsItsBoxUntilItMoves) {
    const struct Case {
        const char* what;
        std::function<void(MeshRenderer*, Camera*)> then;
        bool seen;
    } cases[] = {
        {"it rests", [](MeshRenderer*, Camera*) {}, false},
        {"it rests while the camera turns",
         [](MeshRenderer*, Camera* cam) { cam->transform()->set_rotation(Quaternion::Euler(0, 1, 0)); },
         false},
        {"it moved",
         [](MeshRenderer* box, Camera*) {
             box->transform()->set_position({30, 0, 10.5f});
         },
         true},
        {"it was enabled again",
         [](MeshRenderer* box, Camera*) {
             box->set_enabled(false);
             box->set_enabled(true);
         },
         true},
        {"its box was read", [](MeshRenderer* box, Camera*) { (void)box->bounds(); }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Camera* cam = MakeCamera();
        MeshRenderer* box = MakeBox({30, 0, 10});
        Frames(1);
        ASSERT_FALSE(box->isVisible());
        box->GetComponent<MeshFilter>()->mesh = Mesh::Box({70, 1, 1});
        c.then(box, cam);
        Frames(1);
        EXPECT_EQ(box->isVisible(), c.seen) << c.what;
    }
}

TEST_F(VisibilityTest, AMovingCameraReachesRestingRenderers) {
    Camera* cam = MakeCamera();
    MeshRenderer* ahead = MakeBox({0, 0, 10});
    Frames(2);
    ASSERT_TRUE(ahead->isVisible());
    cam->transform()->set_rotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_FALSE(ahead->isVisible());
    cam->fieldOfView = 60;
    cam->transform()->set_rotation(Quaternion::identity());
    Frames(1);
    EXPECT_TRUE(ahead->isVisible());
    cam->farClipPlane = 5;  // the view changes without the camera moving
    Frames(1);
    EXPECT_FALSE(ahead->isVisible());
}

TEST_F(VisibilityTest, RebindClearsParametersAndGoals) {
    auto* anim = GameObject::Create("A")->AddComponent<Animator>();
    int speed = Animator::StringToHash("Speed"), moving = Animator::StringToHash("Moving"),
        attack = Animator::StringToHash("Attack");
    anim->SetFloat(speed, 3);
    anim->SetBool(moving, true);
    anim->SetTrigger(attack);
    anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    anim->Rebind();
    EXPECT_EQ(anim->GetFloat(speed), 0);
    EXPECT_FALSE(anim->GetBool(moving));
    EXPECT_FALSE(anim->IsTriggerSet(attack));
    EXPECT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0);
}

}  // namespace
