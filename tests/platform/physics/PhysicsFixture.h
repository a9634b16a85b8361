#pragma once
// Small scene builders for physics tests.

#include "platform/physics/Physics.h"
#include "tests/support/EngineTest.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public testing_support::EngineTest {
protected:
    static GameObject* At(const char* name, Vector3 p, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(p);
        go->layer = layer;
        return go;
    }
    static SphereCollider* Sphere(Vector3 p, float r = 0.5f, int layer = 0) {
        auto* c = At("sphere", p, layer)->AddComponent<SphereCollider>();
        c->set_radius(r);
        return c;
    }
    /// A zombie-sized standing capsule (radius 0.4, height 1.8) centred at p.
    static CapsuleCollider* Capsule(Vector3 p, int layer = 0) {
        auto* c = At("capsule", p, layer)->AddComponent<CapsuleCollider>();
        c->set_radius(0.4f);
        c->set_height(1.8f);
        return c;
    }
    static BoxCollider* Box(Vector3 p, Vector3 size, int layer = 0) {
        auto* c = At("box", p, layer)->AddComponent<BoxCollider>();
        c->set_size(size);
        return c;
    }
    /// A flat road on the XZ plane at height y.
    static MeshCollider* Road(float y = 0.0f, float width = 40.0f, float length = 400.0f) {
        auto* go = At("road", {0, y, 0});
        auto* mc = go->AddComponent<MeshCollider>();
        mc->set_sharedMesh(Mesh::Plane(width, length, 4, 40));
        return mc;
    }
    static Rigidbody* Body(Collider* c, float mass = 1.0f) {
        auto* rb = c->gameObject()->AddComponent<Rigidbody>();
        rb->set_mass(mass);
        return rb;
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Physics::Simulate(0.02f);
    }
};

}  // namespace physics_test
