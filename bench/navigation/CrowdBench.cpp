// A thousand agents chasing one moving target: through our agents, and on the crowd library directly,
// with the same mesh, agent settings and re-targeting, so the ratio shows what our layer costs.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "platform/core/Mesh.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/build/NavMeshBuilder.h"

using namespace engine;

namespace {

constexpr int kAgents = 1000;
constexpr int kFrames = 600;           // ten seconds of chase at 60 frames per second
constexpr int kRetargetPerFrame = 84;  // each agent gets a fresh destination every 12 frames (0.2 s)
constexpr float kDt = 1.0f / 60.0f;

// A 200 x 200 field with a row of blockers.
std::shared_ptr<const NavMeshData> Field() {
    static std::shared_ptr<const NavMeshData> data = [] {
        std::vector<NavMeshBuildSource> sources;
        auto plane = Mesh::Plane(200, 200, 8, 8);
        sources.push_back({plane->vertices, plane->indices, NavMeshArea::Walkable});
        auto box = Mesh::Box({8, 2, 2});
        for (int i = 0; i < 6; ++i) {
            NavMeshBuildSource b{{}, box->indices, NavMeshArea::NotWalkable};
            for (Vector3 v : box->vertices) b.vertices.push_back(v + Vector3(-50.0f + 20.0f * i, 1, 30));
            sources.push_back(std::move(b));
        }
        return std::shared_ptr<const NavMeshData>(BuildNavMeshData(sources, {}));
    }();
    return data;
}

Vector3 StartOf(int i) {
    return {-60.0f + (i % 40) * 3.0f, 0.0f, -40.0f + (i / 40) * 3.0f};
}
Vector3 TargetAt(int frame) {
    float a = static_cast<float>(frame) * kDt * 0.5f;
    return {20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)};
}

void BM_Crowd1000Chase(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    NavMesh::AddNavMeshData(Field());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto* go = GameObject::Create("Zombie");
        go->transform()->set_position(StartOf(i));
        auto* a = go->AddComponent<NavMeshAgent>();
        a->SetDestination(TargetAt(0));
        agents.push_back(a);
    }
    int frame = 0, next = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        const Vector3 target = TargetAt(++frame);
        for (int k = 0; k < kRetargetPerFrame; ++k, next = (next + 1) % kAgents)
            agents[next]->SetDestination(target);
        rt.Frame(kDt);
    }
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_Crowd1000Chase)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

/// The same chase with every agent at one avoidance quality (the argument: None 0 ... High 4), so that
/// what each step up costs shows beside the others.
void BM_Crowd1000ChaseByAvoidance(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    NavMesh::AddNavMeshData(Field());
    const auto quality = static_cast<ObstacleAvoidanceType>(state.range(0));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        auto* go = GameObject::Create("Zombie");
        go->transform()->set_position(StartOf(i));
        auto* a = go->AddComponent<NavMeshAgent>();
        a->set_obstacleAvoidanceType(quality);
        a->SetDestination(TargetAt(0));
        agents.push_back(a);
    }
    int frame = 0, next = 0;
    for (auto _ : state) {
        const Vector3 target = TargetAt(++frame);
        for (int k = 0; k < kRetargetPerFrame; ++k, next = (next + 1) % kAgents)
            agents[next]->SetDestination(target);
        rt.Frame(kDt);
    }
    Runtime::Reset();
}
BENCHMARK(BM_Crowd1000ChaseByAvoidance)->DenseRange(0, 4)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_RawDetourCrowd1000Chase(benchmark::State& state) {
    auto data = Field();
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    dtVcopy(params.orig, &data->origin.x);
    params.tileWidth = params.tileHeight = data->tileSize;
    params.maxTiles = data->maxTiles;
    params.maxPolys = data->maxPolysPerTile;
    mesh->init(&params);
    for (const auto& tile : data->tiles) {
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data(), tile.size());
        mesh->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr);
    }
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 1.0f, mesh);
    dtObstacleAvoidanceParams high = *crowd->getObstacleAvoidanceParams(0);
    high.velBias = 0.5f;
    high.adaptiveDivs = 7;
    high.adaptiveRings = 3;
    high.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(3, &high);

    dtQueryFilter filter;
    const float placeExt[3] = {2, 4, 2}, destExt[3] = {10, 10, 10};
    auto retarget = [&](int idx, Vector3 t) {
        float nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&t.x, destExt, &filter, &ref, nearest);
        if (ref) crowd->requestMoveTarget(idx, ref, nearest);
    };
    dtCrowdAgentParams ap{};
    ap.radius = 0.5f;
    ap.height = 2.0f;
    ap.maxAcceleration = 8.0f;
    ap.maxSpeed = 3.5f;
    ap.collisionQueryRange = ap.radius * 12.0f;
    ap.pathOptimizationRange = ap.radius * 30.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     DT_CROWD_OBSTACLE_AVOIDANCE;
    ap.obstacleAvoidanceType = 3;
    for (int i = 0; i < kAgents; ++i) {
        Vector3 p = StartOf(i);
        float nearest[3];
        dtPolyRef ref = 0;
        query->findNearestPoly(&p.x, placeExt, &filter, &ref, nearest);
        int idx = crowd->addAgent(nearest, &ap);
        retarget(idx, TargetAt(0));
    }
    std::vector<Vector3> positions(kAgents);
    int frame = 0, next = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        const Vector3 target = TargetAt(++frame);
        for (int k = 0; k < kRetargetPerFrame; ++k, next = (next + 1) % kAgents) retarget(next, target);
        crowd->update(kDt, nullptr);
        for (int i = 0; i < kAgents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            positions[i] = {p[0], p[1], p[2]};
        }
        benchmark::DoNotOptimize(positions.data());
    }
    scope.Report(state);
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_RawDetourCrowd1000Chase)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace
