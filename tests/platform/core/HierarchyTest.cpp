/*
 * Builds small object trees and checks component lookup up and down the tree, world and local
 * poses across parent changes, change versions, sibling order and instantiation under a parent. A
 * typical test changes one transform and then reads both its world and its local values, since the
 * two must stay in agreement through the parent's pose. The version tests read the counters just
 * before a write and compare them just after, so no other write may come in between. Poses are
 * compared through two tolerance helpers because they pass through float matrix or quaternion
 * arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "tests/platform/core/Recorder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;
using namespace core_test;

namespace {

// Carries a label so that a test can tell which object a lookup found its component on.
struct Tagged : Component {
    std::string label;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Compares the angle between the two rather than their components, since q and -q are the same
// turn with different numbers.
void ExpectSameRotation(Quaternion a, Quaternion b, float tolDegrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(a, b), tolDegrees);
}

using HierarchyTest = EngineTest;

TEST_F(HierarchyTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    // root -> off(inactive) -> deep ; root -> on
    auto* root = GameObject::Create("root");
    auto* off = GameObject::Create("off", root->transform());
    auto* deep = GameObject::Create("deep", off->transform());
    auto* on = GameObject::Create("on", root->transform());
    // Only off is switched off by itself; deep is inactive because its parent is, and the lookup
    // has to treat both alike.
    off->SetActive(false);
    deep->AddComponent<Tagged>()->label = "deep";
    on->AddComponent<Tagged>()->label = "on";

    struct Case {
        bool includeInactive;
        std::vector<std::string> all;
        std::string first;
    };
    // The search goes depth first in child order: off comes before on, so deep is found first once
    // inactive objects count.
    for (const Case& c : {Case{false, {"on"}, "on"}, Case{true, {"deep", "on"}, "deep"}}) {
        std::vector<Tagged*> found;
        root->GetComponentsInChildren(found, c.includeInactive);
        std::vector<std::string> labels;
        for (auto* t : found) labels.push_back(t->label);
        EXPECT_EQ(labels, c.all) << "includeInactive " << c.includeInactive;
        auto* first = root->GetComponentInChildren<Tagged>(c.includeInactive);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->label, c.first);
    }
    // Asked on an inactive object itself.
    EXPECT_EQ(off->GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(off->GetComponentInChildren<Tagged>(true)->label, "deep");
    // The object's own component comes first.
    root->AddComponent<Tagged>()->label = "root";
    EXPECT_EQ(root->GetComponentInChildren<Tagged>()->label, "root");
    // The search begins at deep itself, whose own Tagged is passed over because deep is inactive
    // in the hierarchy.
    EXPECT_EQ(deep->GetComponentInParent<Tagged>()->label,
              "root");  // inactive objects on the way are skipped
    EXPECT_EQ(on->GetComponentInParent<Tagged>()->label, "on");
}

TEST_F(HierarchyTest, SetParentKeepsTheWorldPoseByDefault) {
    auto* parent = GameObject::Create("parent")->transform();
    parent->set_position({10, 0, 0});
    // Turned 90 degrees about Y, the parent's forward points along world +X and its right along
    // world -Z. Together with the scale of 2 this makes the child's local values differ from its
    // world values in position, rotation and scale.
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->set_localScale({2, 2, 2});
    auto* child = GameObject::Create("child")->transform();
    child->set_position({10, 0, 5});
    child->set_rotation(Quaternion::Euler(0, 45, 0));

    child->SetParent(parent);
    ExpectNear(child->position(), {10, 0, 5});
    ExpectSameRotation(child->rotation(), Quaternion::Euler(0, 45, 0));
    ExpectNear(child->lossyScale(), {1, 1, 1});
    // The world offset is (0, 0, 5). Measured along the parent's right (-Z) that is -5, and the
    // scale of 2 halves it to -2.5.
    ExpectNear(child->localPosition(), {-2.5f, 0, 0});  // 5 ahead in world = 2.5 to the parent's left
    // The world turn of 45 degrees less the parent's 90 leaves -45; likewise a world scale of 1
    // under a parent scale of 2 needs a local 0.5.
    ExpectSameRotation(child->localRotation(), Quaternion::Euler(0, -45, 0));
    ExpectNear(child->localScale(), {0.5f, 0.5f, 0.5f});

    // Back to the root, still in place.
    child->SetParent(nullptr);
    ExpectNear(child->position(), {10, 0, 5});
    ExpectNear(child->localPosition(), {10, 0, 5});
    // Having no parent is not enough: the object must also be back in its scene's list of roots.
    EXPECT_NE(std::find(child->gameObject()->scene()->rootObjects().begin(),
                        child->gameObject()->scene()->rootObjects().end(), child->gameObject()),
              child->gameObject()->scene()->rootObjects().end());
}

TEST_F(HierarchyTest, SetParentWithoutKeepingTheWorldPoseKeepsLocalValues) {
    auto* parent = GameObject::Create("parent")->transform();
    parent->set_position({10, 0, 0});
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    auto* child = GameObject::Create("child")->transform();
    child->set_localPosition({0, 0, 1});
    // With false the local pose stays and the world pose moves: the local (0, 0, 1) turned by 90
    // degrees becomes (1, 0, 0), and the parent's position makes it (11, 0, 0).
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {0, 0, 1});
    ExpectNear(child->position(), {11, 0, 0});  // one unit along the parent's forward (+X)
    ExpectNear(child->forward(), {1, 0, 0});
}

TEST_F(HierarchyTest, MovingAParentMovesChildrenAndBumpsTheirVersions) {
    auto* parent = GameObject::Create("parent")->transform();
    auto* child = GameObject::Create("child", parent)->transform();
    child->set_localPosition({1, 0, 0});
    // Read after the child's own write, so that only the parent's move can account for a change.
    auto v = child->version();
    parent->set_position({0, 5, 0});
    EXPECT_NE(child->version(), v);
    ExpectNear(child->position(), {1, 5, 0});
    // A quarter turn about Z takes +X to +Y. The child's offset (1, 0, 0) becomes (0, 1, 0) above
    // the parent at (0, 5, 0), hence (0, 6, 0), and a point one unit along the child's own X lies
    // one higher still.
    parent->Rotate({0, 0, 90});
    ExpectNear(child->position(), {0, 6, 0});
    ExpectNear(child->TransformPoint({1, 0, 0}), {0, 7, 0});
    ExpectNear(child->InverseTransformPoint({0, 7, 0}), {1, 0, 0});
}

// A write that leaves the pose as it was changes nothing: no version moves, here or below. Physics keys on
// these versions, so such a write neither pushes a body's pose nor wakes it.
TEST_F(HierarchyTest, PoseWritesMarkTheSubtreeOnceAndUnchangedOnesNotAtAll) {
    auto* parent = GameObject::Create("parent")->transform();
    // The offset makes root's local position, (2, 0, 4), differ from its world position, (3, 0,
    // 4), so a comparison made in the wrong space would take an unchanged write for a move.
    parent->set_position({1, 0, 0});
    auto* root = GameObject::Create("root", parent)->transform();
    auto* child = GameObject::Create("child", root)->transform();
    child->set_localPosition({0, 1, 0});
    root->SetPositionAndRotation({3, 0, 4}, Quaternion::Euler(0, 40, 0));
    root->set_localScale({2, 2, 2});

    // The poses are read back instead of repeating the literals, so that each write passes in
    // exactly what the getters report, rounding included.
    const Vector3 standsAt = root->position();
    const Quaternion turnedTo = root->rotation();
    // Each case writes root's present value through a different setter. The local setters take it
    // from the transform itself and ignore the pose passed in.
    struct Case {
        const char* write;
        void (*apply)(Transform* t, Vector3 p, Quaternion q);
    } cases[] = {
        {"SetPositionAndRotation",
         [](Transform* t, Vector3 p, Quaternion q) { t->SetPositionAndRotation(p, q); }},
        {"position", [](Transform* t, Vector3 p, Quaternion) { t->set_position(p); }},
        {"rotation", [](Transform* t, Vector3, Quaternion q) { t->set_rotation(q); }},
        {"localPosition",
         [](Transform* t, Vector3, Quaternion) { t->set_localPosition(t->localPosition()); }},
        {"localRotation",
         [](Transform* t, Vector3, Quaternion) { t->set_localRotation(t->localRotation()); }},
        {"localScale", [](Transform* t, Vector3, Quaternion) { t->set_localScale(t->localScale()); }},
    };
    for (const Case& c : cases) {
        const auto rootVersion = root->version(), childVersion = child->version();
        // This count is not tied to one transform, so it also catches a mark on something other
        // than root and child.
        const auto changes = Transform::changeCount();
        c.apply(root, standsAt, turnedTo);
        EXPECT_EQ(root->version(), rootVersion) << c.write;
        EXPECT_EQ(child->version(), childVersion) << c.write;
        EXPECT_EQ(Transform::changeCount(), changes) << c.write;
    }

    // A real move marks the transform and each one below it once, even when both halves of the pose change.
    const auto rootVersion = root->version(), childVersion = child->version();
    root->SetPositionAndRotation(standsAt + Vector3{0, 0, 1}, Quaternion::Euler(0, 50, 0));
    // One step, although position and rotation both changed: a combined write must not mark the
    // subtree once for each half.
    EXPECT_EQ(root->version(), rootVersion + 1);
    EXPECT_EQ(child->version(), childVersion + 1);
    ExpectNear(root->position(), standsAt + Vector3{0, 0, 1});
    ExpectSameRotation(root->rotation(), Quaternion::Euler(0, 50, 0));
    // The child's local (0, 1, 0) is doubled by root's scale to 2 units up, and a turn about Y
    // leaves that offset as it is.
    ExpectNear(child->position(), standsAt + Vector3{0, 0, 1} + Vector3{0, 2, 0});
    // Two separate writes count as two changes, so the child's version goes to +2 here and to +3
    // after the rotation.
    root->set_position(standsAt);
    EXPECT_EQ(child->version(), childVersion + 2) << "position alone";
    root->set_rotation(turnedTo);
    EXPECT_EQ(child->version(), childVersion + 3) << "rotation alone";
}

TEST_F(HierarchyTest, ReparentingIntoAndOutOfAnInactiveParentSwitchesTheChild) {
    testing_support::Journal& j = journal;
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("go");
    AddRecorder(go, j, "g");
    // Drops the lines from adding the recorder to an active object, so that only the effect of
    // reparenting is left.
    j.Clear();
    // The callback comes from within SetParent, with no frame run in between. Coming back out
    // gives OnEnable alone, as the component has already been through Awake.
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(j.lines, (Lines{"g:OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(j.lines, (Lines{"g:OnDisable", "g:OnEnable"}));
}

TEST_F(HierarchyTest, SetParentRefusesCycles) {
    auto* a = GameObject::Create("a")->transform();
    auto* b = GameObject::Create("b", a)->transform();
    // b already hangs below a, so this would close a loop. The call has to leave both links as
    // they were, and the same goes for making a its own parent.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    a->SetParent(a);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(HierarchyTest, SiblingIndexOrdersChildren) {
    auto* parent = GameObject::Create("p")->transform();
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, parent);
    auto names = [&] {
        std::string s;
        for (int i = 0; i < parent->childCount(); ++i) s += parent->GetChild(i)->gameObject()->name();
        return s;
    };
    struct Case {
        const char* child;
        int index;
        const char* expected;
    };
    // The cases build on each other: every move starts from the order the last one left. The index
    // is the place the child ends up in, so "a" to 3 gives bcda. Values out of range are clamped:
    // 99 leaves d last, -5 brings it to the front.
    const std::vector<Case> cases{
        {"a", 3, "bcda"}, {"a", 0, "abcd"}, {"c", 1, "acbd"}, {"d", 99, "acbd"}, {"d", -5, "dacb"},
    };
    for (const Case& c : cases) {
        Transform* t = parent->Find(c.child);
        ASSERT_NE(t, nullptr);
        t->SetSiblingIndex(c.index);
        EXPECT_EQ(names(), c.expected) << c.child << " to " << c.index;
        // GetSiblingIndex and GetChild must be inverses after every move, also when the index
        // asked for was clamped.
        EXPECT_EQ(parent->GetChild(t->GetSiblingIndex()), t);
    }
    // With four children the valid indexes are 0 to 3; outside them GetChild answers null.
    EXPECT_EQ(parent->GetChild(4), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
    // Reparenting appends at the end.
    auto* other = GameObject::Create("o")->transform();
    // d moves first and so gets index 0 under its new parent, and a follows with 1. The two left
    // behind keep their order: dacb becomes cb.
    parent->Find("d")->SetParent(other);
    parent->Find("a")->SetParent(other);
    EXPECT_EQ(other->GetChild(0)->gameObject()->name(), "d");
    EXPECT_EQ(other->GetChild(1)->GetSiblingIndex(), 1);
    EXPECT_EQ(names(), "cb");
}

TEST_F(HierarchyTest, SiblingIndexOfRootsFollowsTheScene) {
    auto* a = GameObject::Create("a")->transform();
    auto* b = GameObject::Create("b")->transform();
    // Everything is measured from a's index and not from 0, so the test doesn't depend on a being
    // the first root of the scene.
    int ia = a->GetSiblingIndex(), ib = b->GetSiblingIndex();
    EXPECT_EQ(ib, ia + 1);
    // Taking a's place pushes a one further along; it doesn't swap in any other root.
    b->SetSiblingIndex(ia);
    EXPECT_EQ(b->GetSiblingIndex(), ia);
    EXPECT_EQ(a->GetSiblingIndex(), ia + 1);
}

TEST_F(HierarchyTest, InstantiateWithAParentKeepsLocalValuesAndWithAPoseSetsTheWorldPose) {
    auto* tmpl = GameObject::Create("t");
    tmpl->SetActive(false);
    tmpl->transform()->set_localPosition({1, 2, 3});
    auto* parent = GameObject::Create("p")->transform();
    parent->set_position({10, 0, 0});

    auto* a = GameObject::Instantiate(tmpl, parent);
    EXPECT_EQ(a->transform()->parent(), parent);
    // The local position is kept, so the copy stands at (11, 2, 3) in the world instead of where
    // the template is.
    ExpectNear(a->transform()->localPosition(), {1, 2, 3});

    // The pose given is a world pose even though there is a parent: under a parent at x = 10 the
    // local x has to come out as -5.
    auto* b = GameObject::Instantiate(tmpl, Vector3{5, 5, 5}, Quaternion::Euler(0, 90, 0), parent);
    ExpectNear(b->transform()->position(), {5, 5, 5});
    ExpectSameRotation(b->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(b->name(), "t");
}

}  // namespace
