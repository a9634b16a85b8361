// Level 1 headless: building the scene (road, ground, nav mesh, spawn points, vehicle, HUD) and one frame
// of play in the middle of the road with the zombies there spawned and awake.

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "content/Scenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/storage/Storage.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/ui/Joystick.h"
#include "vehicle/ArcadeVehicleController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A fresh engine with the pool built and level 1 loaded.
void StartLevelOne() {
    engine::Runtime::Reset();
    engine::Storage::Close();
    engine::Random::InitState(7);
    engine::Log::set_enabled(false);
    content::RegisterScenes();
    engine::Task<> start = content::StartWithoutLoadingScene();
    for (int i = 0; i < 1500 && !start.IsCompleted(); ++i) engine::Runtime::Current().Frame(kFrame);
    engine::Runtime::Current().Frame(kFrame);
}

void BM_LevelOneBuild(benchmark::State& state) {
    StartLevelOne();
    for (auto _ : state) {
        engine::SceneManager::LoadSceneImmediate(content::kLevelOneBuildIndex);
        ZombiePool::Instance()->ReturnAllZombiesToPool();
    }
}
BENCHMARK(BM_LevelOneBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LevelOneFrameMidRoad(benchmark::State& state) {
    StartLevelOne();
    auto* road = engine::FindObjectOfType<engine::SplineComputer>();
    auto* car = engine::FindObjectOfType<Torvik::ArcadeVehicleController>();
    auto* stick = engine::FindObjectOfType<engine::Joystick>();
    car->rb->set_position(road->EvaluatePosition(0.5) + engine::Vector3::up() * 1.1f);
    stick->SetInput({0.0f, 1.0f});
    for (int i = 0; i < 120; ++i) engine::Runtime::Current().Frame(kFrame);  // nearby zombies spawn and wake
    int active = 0;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool)
        active += z->gameObject()->activeSelf() ? 1 : 0;
    bench::AllocScope scope;
    for (auto _ : state) engine::Runtime::Current().Frame(kFrame);
    scope.Report(state);
    state.counters["active_zombies"] = active;
}
BENCHMARK(BM_LevelOneFrameMidRoad)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The program's own start: the loading scene's start-up chain, the pool's build and the first level's
// activation, headless, in frames and in wall time.
void BM_LoadingToFirstLevel(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        engine::Runtime::Reset();
        engine::Storage::Close();
        engine::Log::set_enabled(false);
        content::RegisterScenes();
        engine::Task<> start = content::StartGame();
        frames = 0;
        for (; frames < 100000; ++frames) {
            const engine::Scene* active = engine::SceneManager::GetActiveScene();
            if (active && active->buildIndex() == content::kLevelOneBuildIndex) break;
            engine::Runtime::Current().Frame(kFrame);
            // As the program's headless frames do: the start-up fetch lands in the same frame every time.
            (void)engine::WorkerPool::Shared().WaitIdle(std::chrono::milliseconds(2000));
        }
    }
    state.counters["frames"] = frames;
    state.counters["game_seconds"] = frames * kFrame;
}
BENCHMARK(BM_LoadingToFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
