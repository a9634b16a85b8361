#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/physics/detail/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using SyncTest = PhysicsTest;

const btCollisionObject* BulletObjectOf(const Collider* c) {
    const auto& objects = detail::PhysicsWorld::Current().bullet().getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getUserPointer() == c) return objects[i];
    return nullptr;
}

// Static colliders moved by code: each pose change reaches the broadphase with exactly the box Bullet itself
// would compute, whether the move turned the collider or only carried it.
TEST_F(SyncTest, MovedStaticCollidersGetTheBoxBulletWouldGiveThem) {
    struct Case {
        const char* name;
        std::function<Collider*(GameObject*)> make;
    };
    const Case cases[] = {
        {"sphere off centre",
         [](GameObject* go) {
             auto* c = go->AddComponent<SphereCollider>();
             c->set_center({0, 0.3f, 0.1f});
             return c;
         }},
        {"standing capsule",
         [](GameObject* go) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->set_radius(0.4f);
             c->set_height(1.8f);
             c->set_center({0, 0.9f, 0});
             return c;
         }},
        {"capsule along x",
         [](GameObject* go) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->set_direction(0);
             return c;
         }},
        {"capsule along z",
         [](GameObject* go) {
             auto* c = go->AddComponent<CapsuleCollider>();
             c->set_direction(2);
             return c;
         }},
        {"box off centre",
         [](GameObject* go) {
             auto* c = go->AddComponent<BoxCollider>();
             c->set_size({1, 2, 3});
             c->set_center({0.5f, 0, 0});
             return c;
         }},
    };
    struct Move {
        Vector3 position;
        Vector3 euler;
    };
    const Move moves[] = {{{0.01f, 0, 0.01f}, {0, 35, 0}},
                          {{0, 0, 0}, {0, 35, 0}},
                          {{3, 1, -2}, {0, 35, 0}},
                          {{3, 1, -2}, {10, 80, 5}},
                          {{-7.5f, 0.2f, 9}, {10, 80, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        GameObject* go = At("mover", {0, 0, 0});
        go->transform()->set_rotation(Quaternion::Euler(0, 35, 0));
        Collider* collider = c.make(go);
        Physics::SyncTransforms();
        auto* object = const_cast<btCollisionObject*>(BulletObjectOf(collider));
        ASSERT_NE(object, nullptr);
        for (const Move& m : moves) {
            SCOPED_TRACE(std::to_string(m.position.x) + " " + std::to_string(m.euler.y));
            go->transform()->SetPositionAndRotation(m.position, Quaternion::Euler(m.euler));
            Physics::SyncTransforms();
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
            detail::PhysicsWorld::Current().bullet().updateSingleAabb(object);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(min[axis], proxy->m_aabbMin[axis]);
                EXPECT_EQ(max[axis], proxy->m_aabbMax[axis]);
            }
            // And queries find it where it now stands (these shapes sit in the middle of their boxes).
            const btVector3 mid = (min + max) * 0.5f;
            const Vector3 centre{mid.x(), mid.y(), mid.z()};
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(centre + Vector3{0, 10, 0}, {0, -1, 0}, hit, 20));
            EXPECT_EQ(hit.collider, collider);
        }
    }
}

}  // namespace
}  // namespace physics_test
