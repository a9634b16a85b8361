// A road with 1,000 zombie-sized capsules: the vehicle's crush check, turret targeting, a zombie's blocking
// test, and one physics step, beside the same step on Bullet directly (alone, and in one run with ours for
// the ratio).

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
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

/// The same scene and work on Bullet alone, built as our layer builds it: a shape of its own for every
/// collider, static capsules moved by setting their transforms, a triangle-mesh road with its inner edges
/// smoothed, a few dynamic spheres rolling on it, the same friction rule and sleep thresholds.
struct RawLevel {
    // Bullet's contact and friction hooks are global: the raw world installs its own around each step.
    static bool SmoothEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                            const btCollisionObjectWrapper* b, int partB, int indexB) {
        if (b->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
            btAdjustInternalEdgeContacts(cp, b, a, partB, indexB);
        return true;
    }
    static btScalar Average(const btCollisionObject* a, const btCollisionObject* b) {
        return (a->getFriction() + b->getFriction()) * 0.5f;
    }
    static btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
        return (a->getRestitution() + b->getRestitution()) * 0.5f;
    }
    struct Hooks {
        ContactAddedCallback contact = std::exchange(gContactAddedCallback, &SmoothEdges);
        CalculateCombinedCallback friction = std::exchange(gCalculateCombinedFrictionCallback, &Average);
        CalculateCombinedCallback restitution =
            std::exchange(gCalculateCombinedRestitutionCallback, &AverageRestitution);
        Hooks() = default;
        Hooks(const Hooks&) = delete;
        Hooks& operator=(const Hooks&) = delete;
        ~Hooks() {
            gContactAddedCallback = contact;
            gCalculateCombinedFrictionCallback = friction;
            gCalculateCombinedRestitutionCallback = restitution;
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::shared_ptr<Mesh> mesh = Mesh::Plane(40, kRoadLength + 40, 4, 100);
    btTriangleIndexVertexArray arrays;
    std::unique_ptr<btBvhTriangleMeshShape> roadShape;
    btTriangleInfoMap edges;
    btCollisionObject road;
    std::vector<std::unique_ptr<btCapsuleShape>> capsules;
    std::vector<std::unique_ptr<btCollisionObject>> zombies;
    std::vector<std::unique_ptr<btSphereShape>> ballShapes;
    std::vector<std::unique_ptr<btRigidBody>> balls;
    float phase = 0;

    RawLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);

        btIndexedMesh im;
        im.m_numTriangles = mesh->triangleCount();
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        im.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        im.m_numVertices = static_cast<int>(mesh->vertices.size());
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
        im.m_vertexStride = sizeof(Vector3);
        arrays.addIndexedMesh(im, PHY_INTEGER);
        roadShape = std::make_unique<btBvhTriangleMeshShape>(&arrays, true, true);
        btGenerateInternalEdgeInfo(roadShape.get(), &edges);
        road.setCollisionShape(roadShape.get());
        road.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, kRoadLength * 0.5f)));
        road.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                               btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        road.setFriction(0.6f);
        road.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&road, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        for (int i = 0; i < kZombies; ++i) {
            capsules.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.0f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(capsules.back().get());
            Vector3 p = ZombieSpot(i);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setFriction(0.6f);
            o->setActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            zombies.push_back(std::move(o));
        }
        for (int i = 0; i < kBalls; ++i) {
            ballShapes.push_back(std::make_unique<btSphereShape>(0.5f));
            btVector3 inertia;
            ballShapes.back()->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, ballShapes.back().get(), inertia);
            info.m_startWorldTransform = btTransform(
                btQuaternion::getIdentity(),
                btVector3(-6.0f + 4.0f * static_cast<float>(i), 0.5f, 100.0f * static_cast<float>(i + 1)));
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.1f;
            info.m_angularSleepingThreshold = 0.1f;
            auto b = std::make_unique<btRigidBody>(info);
            b->setLinearVelocity(btVector3(0, 0, 5));
            world.addRigidBody(b.get());
            balls.push_back(std::move(b));
        }
        const Hooks hooks;
        world.stepSimulation(0.02f, 0, 0.02f);
    }

    ~RawLevel() {
        for (auto& b : balls) world.removeRigidBody(b.get());
        for (auto& o : zombies) world.removeCollisionObject(o.get());
        world.removeCollisionObject(&road);
    }

    // Out of line so that a profile shows the raw step on its own.
    [[gnu::noinline]] void Step() {
        const Hooks hooks;
        phase = -phase + 0.01f;
        for (int i = 0; i < kZombies; ++i) {
            Vector3 p = ZombieSpot(i) + Vector3{phase, 0, phase};
            auto& o = *zombies[static_cast<std::size_t>(i)];
            o.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            world.updateSingleAabb(&o);
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    }
};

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

// Both steps in one run, in alternating blocks, so that `vs_raw` (ours over raw Bullet) is one run's figure
// and a busy machine slows both alike. The time per iteration covers one block of each.
void BM_PhysicsStep1000VsRaw(benchmark::State& state) {
    constexpr int kBlock = 8;
    Level level;
    RawLevel raw;
    float phase = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int k = 0; k < kBlock; ++k) {
            phase = -phase + 0.01f;
            for (int i = 0; i < kZombies; ++i)
                level.zombies[static_cast<std::size_t>(i)]->set_position(ZombieSpot(i) +
                                                                         Vector3{phase, 0, phase});
            Physics::Simulate(0.02f);
        }
        const auto t1 = Clock::now();
        for (int k = 0; k < kBlock; ++k) raw.Step();
        bare += Clock::now() - t1;
        ours += t1 - t0;
    }
    const double steps = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)) * kBlock;
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(ours).count() / steps;
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(bare).count() / steps;
    state.counters["vs_raw"] =
        bare.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(bare.count()) : 0.0;
    state.counters["goal_vs_raw"] = 1.2;
}
BENCHMARK(BM_PhysicsStep1000VsRaw);

void BM_RawBulletStep1000(benchmark::State& state) {
    RawLevel raw;
    bench::AllocScope scope;
    for (auto _ : state) raw.Step();
    scope.Report(state);
}
BENCHMARK(BM_RawBulletStep1000);

}  // namespace
