// Level 1 with every spawn point's zombie out at once while the autopilot drives: what one frame costs,
// on average and at the 99th percentile, split into physics, navigation and the rest (the game's logic),
// against the 16.7 ms a frame has at 60 frames per second.

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

#include "app/Autopilot.h"
#include "bench/support/AllocCounter.h"
#include "content/Scenes.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/storage/Storage.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieSpawnPoint.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;        // ten seconds of play
constexpr int kWarmUpFrames = 120;  // the zombies wake, find the vehicle and start to chase
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Time spent between the first and the last hook of a stage, summed over a frame.
struct StageTimer {
    Clock::time_point began;
    double ms = 0.0;
    void Hook(engine::Runtime& rt, engine::Stage stage) {
        rt.AddHook(stage, [this] { began = Clock::now(); }, INT_MIN);
        rt.AddHook(stage, [this] { ms += Ms(Clock::now() - began); }, INT_MAX);
    }
};

int SpawnEverywhere() {
    auto* parent = engine::FindObjectOfType<ZombieParent>();
    if (!parent) return 0;
    std::vector<ZombieSpawnPoint*> points;
    parent->GetComponentsInChildren(points);
    for (ZombieSpawnPoint* p : points)
        if (!p->isPlaced) p->SpawnZombie();
    int active = 0;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool) active += z->gameObject()->activeSelf();
    return active;
}

void BM_LevelFrame_FullPool(benchmark::State& state) {
    engine::Runtime::Reset();
    engine::Storage::Close();
    engine::Random::InitState(1);
    content::RegisterScenes();
    engine::Runtime& rt = engine::Runtime::Current();
    constexpr float dt = engine::FrameDriver::kHeadlessFrameTime;
    {
        engine::Task<> start = content::StartWithoutLoadingScene();
        for (int i = 0; i < 100000; ++i) {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (start.IsCompleted() && active && active->buildIndex() == content::kLevelOneBuildIndex) break;
            rt.Frame(dt);
        }
    }
    app::Autopilot pilot;
    pilot.Attach();
    rt.Frame(dt);  // every start of the level has run
    const int zombies = SpawnEverywhere();
    for (int i = 0; i < kWarmUpFrames; ++i) rt.Frame(dt);

    StageTimer physics, navigation;
    physics.Hook(rt, engine::Stage::PhysicsStep);
    navigation.Hook(rt, engine::Stage::PostUpdate);  // the crowd step, and the animators after it
    std::vector<double> frame, physicsMs, navigationMs;
    frame.reserve(kFrames);
    physicsMs.reserve(kFrames);
    navigationMs.reserve(kFrames);

    bench::AllocScope allocations;
    for (auto _ : state) {
        physics.ms = navigation.ms = 0.0;
        const Clock::time_point t0 = Clock::now();
        rt.Frame(dt);
        frame.push_back(Ms(Clock::now() - t0));
        physicsMs.push_back(physics.ms);
        navigationMs.push_back(navigation.ms);
    }
    allocations.Report(state);

    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    std::vector<double> sorted = frame;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted.empty() ? 0.0 : sorted[(sorted.size() * 99 + 99) / 100 - 1];
    const double meanMs = mean(frame), physicsMean = mean(physicsMs), navigationMean = mean(navigationMs);
    state.counters["mean_ms"] = meanMs;
    state.counters["p99_ms"] = p99;
    state.counters["physics_ms"] = physicsMean;
    state.counters["navigation_ms"] = navigationMean;
    state.counters["logic_ms"] = meanMs - physicsMean - navigationMean;
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["mean_of_budget"] = meanMs / kBudgetMs;  // 1 = the whole frame of a 60 fps phone
    state.counters["p99_of_budget"] = p99 / kBudgetMs;
    state.counters["zombies"] = zombies;
    pilot.Detach();
    engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_LevelFrame_FullPool)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
