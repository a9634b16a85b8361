#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kZombie = 8;

struct Marker : Component {
    int id = 0;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Every query kind, as "does it report `target` for this mask and trigger option?", aimed along +Z from the
// origin at a target 5 units ahead.
using Probe = std::function<bool(Collider* target, int mask, QueryTriggerInteraction q)>;

struct QueryKind {
    const char* name;
    Probe probe;
};

std::vector<QueryKind> AllKinds() {
    const Vector3 from{0, 0, 0}, dir{0, 0, 1};
    auto inHits = [](NativeArray<RaycastHit>& r, Collider* t) {
        return std::any_of(r.begin(), r.end(), [&](const RaycastHit& h) { return h.collider == t; });
    };
    return {
        {"Raycast",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             RaycastHit hit;
             return Physics::Raycast(from, dir, hit, 20, mask, q) && hit.collider == t;
         }},
        {"SphereCast",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             RaycastHit hit;
             return Physics::SphereCast(from, 0.3f, dir, hit, 20, mask, q) && hit.collider == t;
         }},
        {"BoxCast",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             RaycastHit hit;
             return Physics::BoxCast(from, {0.3f, 0.3f, 0.3f}, dir, hit, Quaternion::identity(), 20, mask,
                                     q) &&
                    hit.collider == t;
         }},
        {"OverlapSphereNonAlloc",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             Collider* buf[4] = {};
             int n = Physics::OverlapSphereNonAlloc({0, 0, 5}, 1.0f, buf, mask, q);
             return std::find(buf, buf + n, t) != buf + n;
         }},
        {"RaycastCommand",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             NativeArray<RaycastCommand> cmd(1);
             NativeArray<RaycastHit> res(4);
             cmd[0] = RaycastCommand(from, dir, QueryParameters(mask, false, q), 20);
             RaycastCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
             return inHits(res, t);
         }},
        {"SpherecastCommand",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             NativeArray<SpherecastCommand> cmd(1);
             NativeArray<RaycastHit> res(4);
             cmd[0] = SpherecastCommand(from, 0.3f, dir, QueryParameters(mask, false, q), 20);
             SpherecastCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
             return inHits(res, t);
         }},
        {"BoxcastCommand",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             NativeArray<BoxcastCommand> cmd(1);
             NativeArray<RaycastHit> res(4);
             cmd[0] = BoxcastCommand(from, {0.3f, 0.3f, 0.3f}, Quaternion::identity(), dir,
                                     QueryParameters(mask, false, q), 20);
             BoxcastCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
             return inHits(res, t);
         }},
        {"OverlapSphereCommand",
         [=](Collider* t, int mask, QueryTriggerInteraction q) {
             NativeArray<OverlapSphereCommand> cmd(1);
             NativeArray<ColliderHit> res(4);
             cmd[0] = OverlapSphereCommand({0, 0, 5}, 1.0f, QueryParameters(mask, false, q));
             OverlapSphereCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
             return std::any_of(res.begin(), res.end(),
                                [&](const ColliderHit& h) { return h.collider == t; });
         }},
    };
}

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, EveryQueryRespectsMasksTriggersEnabledFlagsAndActivity) {
    const int zombieMask = LayerMask::GetMask("Zombie");
    using Q = QueryTriggerInteraction;
    struct Case {
        const char* what;
        std::function<void(Collider*)> setup;
        int mask;
        Q triggers;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"plain hit", [](Collider*) {}, zombieMask, Q::UseGlobal, true},
        {"layer not in mask", [](Collider*) {}, LayerMask::GetMask("Default"), Q::UseGlobal, false},
        {"disabled collider", [](Collider* c) { c->set_enabled(false); }, zombieMask, Q::UseGlobal, false},
        {"re-enabled collider",
         [](Collider* c) {
             c->set_enabled(false);
             c->set_enabled(true);
         },
         zombieMask, Q::UseGlobal, true},
        {"inactive object", [](Collider* c) { c->gameObject()->SetActive(false); }, zombieMask, Q::UseGlobal,
         false},
        {"inactive parent",
         [](Collider* c) {
             auto* parent = GameObject::Create("parent");
             c->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         },
         zombieMask, Q::UseGlobal, false},
        {"trigger, global on", [](Collider* c) { c->set_isTrigger(true); }, zombieMask, Q::UseGlobal, true},
        {"trigger, global off",
         [](Collider* c) {
             c->set_isTrigger(true);
             Physics::set_queriesHitTriggers(false);
         },
         zombieMask, Q::UseGlobal, false},
        {"trigger, ignored", [](Collider* c) { c->set_isTrigger(true); }, zombieMask, Q::Ignore, false},
        {"trigger, collide over global off",
         [](Collider* c) {
             c->set_isTrigger(true);
             Physics::set_queriesHitTriggers(false);
         },
         zombieMask, Q::Collide, true},
        {"moved away by code just before the query",
         [](Collider* c) {
             c->transform()->set_position({30, 0, 5});
         },
         zombieMask, Q::UseGlobal, false},
        {"placed in the way by code just before the query",
         [](Collider* c) {
             c->transform()->set_position({30, 0, 5});
             Physics::SyncTransforms();
             c->transform()->set_position({0, 0, 5});
         },
         zombieMask, Q::UseGlobal, true},
    };
    for (const auto& kind : AllKinds()) {
        for (const auto& tc : cases) {
            engine::Runtime::Reset();
            Collider* target = Capsule({0, 0, 5}, kZombie);
            Sphere({0, 0, -5}, 0.5f, kZombie);  // behind the start: never reported
            tc.setup(target);
            EXPECT_EQ(kind.probe(target, tc.mask, tc.triggers), tc.expected) << kind.name << ": " << tc.what;
        }
    }
}

TEST_F(QueryTest, DestroyedColliderLeavesQueries) {
    auto* c = Capsule({0, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
    Object::Destroy(c->gameObject());
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
    auto* other = Capsule({0, 0, 8});
    Object::Destroy(other);  // the component alone
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
}

TEST_F(QueryTest, RaycastReportsNearestHitAndLeadsToTheObject) {
    auto* near = Sphere({0, 0, 5}, 0.5f);
    near->gameObject()->AddComponent<Marker>()->id = 7;
    Sphere({0, 0, 10}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100));
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform(), near->transform());
    ASSERT_NE(hit.collider->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(hit.collider->GetComponent<Marker>()->id, 7);
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotReportIt) {
    Sphere({0, 0, 0}, 1.0f);
    auto* ahead = Sphere({0, 0, 5}, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, ahead);
}

TEST_F(QueryTest, RaysAndSweepsMeetTheRoadMeshFromAbove) {
    auto* road = Road(1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 20}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.collider, road);
    ExpectNear(hit.point, {3, 1, 20});
    ExpectNear(hit.normal, {0, 1, 0});
    ASSERT_TRUE(Physics::SphereCast({3, 5, 20}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
    ExpectNear(hit.point, {3, 1, 20}, 0.02f);
    ExpectNear(hit.normal, {0, 1, 0}, 0.01f);
    EXPECT_FALSE(Physics::Raycast({3, 0, 20}, {0, 1, 0}, 10)) << "back faces are not hit";
    for (bool backfaces : {false, true}) {
        NativeArray<RaycastCommand> cmd(1);
        NativeArray<RaycastHit> res(1);
        cmd[0] = RaycastCommand(
            {3, 0, 20}, {0, 1, 0},
            QueryParameters(Physics::AllLayers, false, QueryTriggerInteraction::UseGlobal, backfaces), 10);
        RaycastCommand::ScheduleBatch(cmd, res, 1, 1).Complete();
        EXPECT_EQ(res[0].collider, backfaces ? road : nullptr) << "back faces asked " << backfaces;
    }
    // Scaled and lifted with its object.
    road->transform()->set_localScale({1, 1, 2});
    road->transform()->set_position({0, 2, 0});
    ASSERT_TRUE(Physics::Raycast({3, 5, 350}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(QueryTest, SingleSweepsSkipStartOverlapsButBatchesReportThemAtDistanceZero) {
    auto* inside = Capsule({0, 0, 0});
    auto* ahead = Capsule({0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NEAR(hit.distance, 6 - 0.4f - 0.3f, 0.02f);
    ExpectNear(hit.normal, {0, 0, -1}, 0.01f);
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, {0.3f, 0.3f, 0.3f}, {0, 0, 1}, hit, Quaternion::identity(), 20));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NEAR(hit.distance, 6 - 0.4f - 0.3f, 0.05f);

    NativeArray<SpherecastCommand> cmd(1);
    NativeArray<RaycastHit> res(3);
    cmd[0] = SpherecastCommand({0, 0, 0}, 0.3f, {0, 0, 1}, QueryParameters(Physics::AllLayers), 20);
    SpherecastCommand::ScheduleBatch(cmd, res, 1, 3).Complete();
    EXPECT_EQ(res[0].collider, inside);
    EXPECT_EQ(res[0].distance, 0.0f);
    ExpectNear(res[0].point, {0, 0, 0});
    ExpectNear(res[0].normal, {0, 0, -1});
    EXPECT_EQ(res[1].collider, ahead);
    EXPECT_NEAR(res[1].distance, 6 - 0.4f - 0.3f, 0.02f);
    EXPECT_EQ(res[2].collider, nullptr);
}

TEST_F(QueryTest, BatchResultsSitAtCommandTimesMaxHitsAndDropHitsBeyondTheLimit) {
    // Five capsules ahead (+Z) and one behind (-Z), as the crush check's two sweeps see them.
    std::vector<Collider*> ahead;
    for (int i = 0; i < 5; ++i)
        ahead.push_back(Capsule({0, 0, 3.0f + 2.0f * static_cast<float>(i)}, kZombie));
    Collider* behind = Capsule({0, 0, -4}, kZombie);
    Collider* sentinel = Sphere({100, 0, 0});

    const int maxHits = 3;
    NativeArray<BoxcastCommand> cmd(2);
    NativeArray<RaycastHit> res(10);
    for (auto& r : res) r.collider = sentinel;
    QueryParameters p(LayerMask::GetMask("Zombie"));
    cmd[0] = BoxcastCommand({0, 0, 0}, {1, 1, 1}, Quaternion::identity(), {0, 0, 1}, p, 20);
    cmd[1] = BoxcastCommand({0, 0, 0}, {1, 1, 1}, Quaternion::identity(), {0, 0, -1}, p, 20);
    BoxcastCommand::ScheduleBatch(cmd, res, 1, maxHits).Complete();

    EXPECT_EQ(res[0].collider, ahead[0]);
    EXPECT_EQ(res[1].collider, ahead[1]);
    EXPECT_EQ(res[2].collider, ahead[2]);
    EXPECT_LE(res[0].distance, res[1].distance);
    EXPECT_EQ(res[3].collider, behind);
    EXPECT_EQ(res[4].collider, nullptr);
    EXPECT_EQ(res[5].collider, nullptr);
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(res[i].collider, sentinel) << "slot " << i << " is outside every range";
}

TEST_F(QueryTest, BatchWithTooSmallResultsRunsOnlyTheCommandsThatFit) {
    auto* c = Capsule({0, 0, 5});
    NativeArray<RaycastCommand> cmd(2);
    NativeArray<RaycastHit> res(3);
    cmd[0] = RaycastCommand({0, 0, 0}, {0, 0, 1}, QueryParameters(), 20);
    cmd[1] = cmd[0];
    RaycastCommand::ScheduleBatch(cmd, res, 1, 2).Complete();
    EXPECT_EQ(res[0].collider, c);
    EXPECT_EQ(res[2].collider, nullptr);
}

TEST_F(QueryTest, OneHitPerColliderUnlessMultipleFacesAreAsked) {
    // One mesh with two up-facing floors, at y = 0 and y = 1.
    auto mesh = std::make_shared<Mesh>();
    for (float y : {0.0f, 1.0f}) {
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), {{-5, y, -5}, {-5, y, 5}, {5, y, 5}, {5, y, -5}});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto* mc = At("floors", {0, 0, 0})->AddComponent<MeshCollider>();
    mc->set_sharedMesh(mesh);

    for (bool multiple : {false, true}) {
        NativeArray<RaycastCommand> cmd(1);
        NativeArray<RaycastHit> res(4);
        cmd[0] = RaycastCommand({1, 5, 1}, {0, -1, 0}, QueryParameters(Physics::AllLayers, multiple), 10);
        RaycastCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
        EXPECT_EQ(res[0].collider, mc);
        EXPECT_NEAR(res[0].distance, 4.0f, 1e-3f);
        EXPECT_EQ(res[1].collider, multiple ? mc : nullptr) << "multiple faces " << multiple;
    }
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersAndNeverGrowsTheBuffer) {
    std::vector<Collider*> inside = {Sphere({0, 0, 0}), Capsule({0, 0, 4.5f}), Box({-5.4f, 0, 0}, {1, 1, 1}),
                                     Capsule({3, 0, 3})};
    Sphere({0, 0, 6}, 0.5f);     // 0.5 beyond the radius
    Box({0, 0, -6}, {1, 1, 1});  // 0.5 beyond the radius
    Capsule({0, 3.5f, 4.5f});    // above the cap's reach
    auto found = Physics::OverlapSphere({0, 0, 0}, 5.0f);
    std::sort(found.begin(), found.end());
    std::sort(inside.begin(), inside.end());
    EXPECT_EQ(found, inside);

    Collider* small[2] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, small), 2);
    EXPECT_NE(small[0], small[1]);
    Collider* marker = inside[0];
    Collider* big[8] = {marker, marker, marker, marker, marker, marker, marker, marker};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 5.0f, big), 4);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(big[i], marker) << "entries past the count are untouched";
}

TEST_F(QueryTest, OverlapCommandKeepsAtMostMaxHitsPerCommand) {
    for (int i = 0; i < 6; ++i) Capsule({static_cast<float>(i), 0, 0}, kZombie);
    NativeArray<OverlapSphereCommand> cmd(2);
    NativeArray<ColliderHit> res(8);
    cmd[0] = OverlapSphereCommand({0, 0, 0}, 15.0f, QueryParameters(LayerMask::GetMask("Zombie")));
    cmd[1] = OverlapSphereCommand({0, 0, 50}, 1.0f, QueryParameters(LayerMask::GetMask("Zombie")));
    OverlapSphereCommand::ScheduleBatch(cmd, res, 1, 4).Complete();
    for (int i = 0; i < 4; ++i) EXPECT_NE(res[i].collider, nullptr);
    for (int i = 4; i < 8; ++i) EXPECT_EQ(res[i].collider, nullptr);
}

TEST_F(QueryTest, RotatedBoxCastFollowsItsOrientation) {
    auto* c = Capsule({2.5f, 0, 5});
    RaycastHit hit;
    // A long thin box: along Z it misses the capsule at x = 2.5; turned 90 degrees about Y it reaches it.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, {0.1f, 0.1f, 3}, {0, 0, 1}, hit, Quaternion::identity(), 10));
    ASSERT_TRUE(
        Physics::BoxCast({0, 0, 0}, {0.1f, 0.1f, 3}, {0, 0, 1}, hit, Quaternion::Euler(0, 90, 0), 10));
    EXPECT_EQ(hit.collider, c);
}

TEST_F(QueryTest, InstantiatedCopiesCollideOnTheirOwn) {
    auto* tmpl = At("template", {0, 0, 5}, kZombie);
    tmpl->AddComponent<CapsuleCollider>();
    tmpl->SetActive(false);
    auto* copy = GameObject::Instantiate(tmpl, {0, 0, 8}, Quaternion::identity());
    copy->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.collider, copy->GetComponent<CapsuleCollider>());
}

TEST(LayerMaskTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Zombie"), kZombie);
    EXPECT_EQ(LayerMask::LayerToName(kZombie), "Zombie");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Zombie"), 1 << kZombie);
    EXPECT_EQ(LayerMask::GetMask("Default", "Zombie", "NoSuchLayer"), 1 | (1 << kZombie));
    EXPECT_EQ(LayerMask::GetMask("NoSuchLayer"), 0);
    LayerMask mask = LayerMask::GetMask("Zombie");
    EXPECT_EQ(static_cast<int>(mask), 1 << kZombie);
}

}  // namespace
}  // namespace physics_test
