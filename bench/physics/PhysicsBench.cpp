// A road with 1,000 zombie-sized capsules: the vehicle's crush check, turret targeting, a zombie's blocking
// test, and one physics step, beside the same step on Bullet directly.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

namespace {

using namespace engine;

constexpr int kZombies = 1000;
constexpr int kBalls = 4;
constexpr float kRoadLength = 1000.0f;
constexpr int kZombieLayer = 8;

Vector3 ZombieSpot(int i) {
    // Spread along the road: 1 per unit of length, across 16 units of width.
    const float z = kRoadLength * static_cast<float>(i) / kZombies;
    const float x = -8.0f + 16.0f * static_cast<float>((i * 7919) % 101) / 100.0f;
    return {x, 0.9f, z};
}

struct Level {
    std::vector<Transform*> zombies;
    std::vector<Rigidbody*> balls;

    Level() {
        Runtime::Reset();
        auto* road = GameObject::Create("road");
        road->AddComponent<MeshCollider>()->set_sharedMesh(Mesh::Plane(40, kRoadLength + 40, 4, 100));
        road->transform()->set_position({0, 0, kRoadLength * 0.5f});
        for (int i = 0; i < kZombies; ++i) {
            auto* z = GameObject::Create("zombie");
            z->layer = kZombieLayer;
            z->transform()->set_position(ZombieSpot(i));
            auto* c = z->AddComponent<CapsuleCollider>();
            c->set_radius(0.4f);
            c->set_height(1.8f);
            zombies.push_back(z->transform());
        }
        for (int i = 0; i < kBalls; ++i) {
            auto* b = GameObject::Create("ball");
            b->transform()->set_position(
                {-6.0f + 4.0f * static_cast<float>(i), 0.5f, 100.0f * static_cast<float>(i + 1)});
            b->AddComponent<SphereCollider>()->set_radius(0.5f);
            auto* rb = b->AddComponent<Rigidbody>();
            rb->set_velocity({0, 0, 5});
            balls.push_back(rb);
        }
        Physics::Simulate(0.02f);
    }
    ~Level() { Runtime::Reset(); }
};

void BM_CrushBoxCasts(benchmark::State& state) {
    Level level;
    const Vector3 vehicle{0, 1, 500};
    NativeArray<BoxcastCommand> commands(2);
    NativeArray<RaycastHit> results(50);
    const QueryParameters p(LayerMask::GetMask("Zombie"));
    int hits = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        commands[0] = BoxcastCommand(vehicle, {1, 0.75f, 2}, Quaternion::identity(), {0, 0, 1}, p, 3);
        commands[1] = BoxcastCommand(vehicle, {1, 0.75f, 2}, Quaternion::identity(), {0, 0, -1}, p, 2);
        BoxcastCommand::ScheduleBatch(commands, results, 1, 20).Complete();
        hits = 0;
        for (const auto& h : results) hits += h.collider != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    scope.Report(state);
    state.counters["hits"] = hits;
}
BENCHMARK(BM_CrushBoxCasts);

void BM_TargetOverlapSphere(benchmark::State& state) {
    Level level;
    NativeArray<OverlapSphereCommand> commands(1);
    NativeArray<ColliderHit> results(50);
    const QueryParameters p(LayerMask::GetMask("Zombie"));
    int hits = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        commands[0] = OverlapSphereCommand({0, 1, 500}, 15.0f, p);
        OverlapSphereCommand::ScheduleBatch(commands, results, 1, 50).Complete();
        hits = 0;
        for (const auto& h : results) hits += h.collider != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    scope.Report(state);
    state.counters["hits"] = hits;
}
BENCHMARK(BM_TargetOverlapSphere);

void BM_BlockingSphereCast(benchmark::State& state) {
    Level level;
    NativeArray<SpherecastCommand> commands(1);
    NativeArray<RaycastHit> results(1);
    const QueryParameters p(LayerMask::GetMask("Zombie"));
    const Vector3 from = level.zombies[500]->position() + Vector3{0, 0, 0.6f};
    bench::AllocScope scope;
    for (auto _ : state) {
        commands[0] = SpherecastCommand(from, 0.3f, {0, 0, 1}, p, 2.0f);
        SpherecastCommand::ScheduleBatch(commands, results, 1, 1).Complete();
        benchmark::DoNotOptimize(results[0].collider);
    }
    scope.Report(state);
}
BENCHMARK(BM_BlockingSphereCast);

void BM_PhysicsStep1000(benchmark::State& state) {
    Level level;
    float phase = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        phase = -phase + 0.01f;  // every zombie shuffles back and forth, as nav agents move them
        for (int i = 0; i < kZombies; ++i)
            level.zombies[static_cast<std::size_t>(i)]->set_position(ZombieSpot(i) +
                                                                     Vector3{phase, 0, phase});
        Physics::Simulate(0.02f);
    }
    scope.Report(state);
}
BENCHMARK(BM_PhysicsStep1000);

// The same scene and work on Bullet alone: static capsules moved by setting their transforms, a few
// dynamic spheres rolling on a triangle-mesh road.
void BM_RawBulletStep1000(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);

    auto mesh = Mesh::Plane(40, kRoadLength + 40, 4, 100);
    btIndexedMesh im;
    im.m_numTriangles = mesh->triangleCount();
    im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
    im.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    im.m_numVertices = static_cast<int>(mesh->vertices.size());
    im.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    im.m_vertexStride = sizeof(Vector3);
    btTriangleIndexVertexArray arrays;
    arrays.addIndexedMesh(im, PHY_INTEGER);
    btBvhTriangleMeshShape roadShape(&arrays, true, true);
    btCollisionObject road;
    road.setCollisionShape(&roadShape);
    road.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, kRoadLength * 0.5f)));
    road.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    road.setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&road, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

    btCapsuleShape capsule(0.4f, 1.0f);
    std::vector<std::unique_ptr<btCollisionObject>> zombies;
    for (int i = 0; i < kZombies; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&capsule);
        Vector3 p = ZombieSpot(i);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        zombies.push_back(std::move(o));
    }
    btSphereShape ball(0.5f);
    std::vector<std::unique_ptr<btRigidBody>> balls;
    for (int i = 0; i < kBalls; ++i) {
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
        info.m_startWorldTransform = btTransform(
            btQuaternion::getIdentity(),
            btVector3(-6.0f + 4.0f * static_cast<float>(i), 0.5f, 100.0f * static_cast<float>(i + 1)));
        auto b = std::make_unique<btRigidBody>(info);
        b->setLinearVelocity(btVector3(0, 0, 5));
        world.addRigidBody(b.get());
        balls.push_back(std::move(b));
    }
    world.stepSimulation(0.02f, 0, 0.02f);

    float phase = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        phase = -phase + 0.01f;
        for (int i = 0; i < kZombies; ++i) {
            Vector3 p = ZombieSpot(i) + Vector3{phase, 0, phase};
            auto& o = *zombies[static_cast<std::size_t>(i)];
            o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.updateSingleAabb(&o);
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    scope.Report(state);
    for (auto& b : balls) world.removeRigidBody(b.get());
    for (auto& o : zombies) world.removeCollisionObject(o.get());
    world.removeCollisionObject(&road);
}
BENCHMARK(BM_RawBulletStep1000);

}  // namespace
