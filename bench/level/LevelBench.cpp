// Level 1 with every spawn point's zombie out at once while the autopilot drives: what one frame costs,
// on average and at the 99th percentile, split into physics, queries, navigation, animation, late updates,
// rendering and the rest (the game's logic),
// against the 16.7 ms a frame has at 60 frames per second; then the same with the turrets firing and coins
// in the air.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "bench/support/AllocCounter.h"
#include "content/Attachments.h"
#include "content/CoinBurstTrigger.h"
#include "content/Scenes.h"
#include "core/EventManager.h"
#include "platform/core/FrameDriver.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/spline/Spline.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/Storage.h"
#include "vehicle/ArcadeVehicleController.h"
#include "vehicle/AttachmentTargeting.h"
#include "vehicle/Coin.h"
#include "vehicle/OffensiveAttachment.h"
#include "vehicle/PlayerHealth.h"
#include "vehicle/Projectile.h"
#include "vehicle/ProjectilePool.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieParent.h"
#include "zombies/ZombiePool.h"
#include "zombies/ZombieSpawnPoint.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;            // ten seconds of play
constexpr int kWarmUpFrames = 120;      // the zombies wake, find the vehicle and start to chase
constexpr int kCoinFlightFrames = 165;  // a dropped coin starts flying 2.6 s after the drop
constexpr int kStepCalls = 1000;
constexpr double kBudgetMs = 1000.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Physics time summed so far (pose syncs and queries), in milliseconds.
struct PhysicsMs {
    double sync = 0.0, queries = 0.0;
    static PhysicsMs Now() {
        const engine::PhysicsTimes t = engine::Physics::Times();
        return {t.syncSeconds * 1000.0, t.querySeconds * 1000.0};
    }
    double total() const { return sync + queries; }
};

/// Time spent between two hook orders of a stage (by default its first and last hook), summed over a frame,
/// apart from pose syncs and queries made inside it (those have columns of their own); `syncMs` is the
/// pose sync inside it.
struct StageTimer {
    Clock::time_point began;
    PhysicsMs physicsAtStart;
    double ms = 0.0, syncMs = 0.0;
    void Hook(engine::Runtime& rt, engine::Stage from, engine::Stage to,
              int fromOrder = engine::HookOrder::kFirst, int toOrder = engine::HookOrder::kLast) {
        rt.AddHook(
            from,
            [this] {
                began = Clock::now();
                physicsAtStart = PhysicsMs::Now();
            },
            fromOrder);
        rt.AddHook(
            to,
            [this] {
                const PhysicsMs now = PhysicsMs::Now();
                ms += Ms(Clock::now() - began) - (now.total() - physicsAtStart.total());
                syncMs += now.sync - physicsAtStart.sync;
            },
            toOrder);
    }
    void Hook(engine::Runtime& rt, engine::Stage stage, int fromOrder = engine::HookOrder::kFirst,
              int toOrder = engine::HookOrder::kLast) {
        Hook(rt, stage, stage, fromOrder, toOrder);
    }
};

// Between the crowd's step and the animators in the update's last stage.
constexpr int kAfterNavigation = (engine::HookOrder::kNavigation + engine::HookOrder::kAnimation) / 2;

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

constexpr float dt = engine::FrameDriver::kHeadlessFrameTime;

/// A fresh engine with in-memory stores, every stat and upgrade at level 0 but Weapon at `weapon`, and level
/// 1 loaded.
void StartLevelOne(int weapon) {
    engine::Runtime::Reset();
    engine::Storage::Close();
    engine::Random::InitState(1);
    for (const char* stat : {"Health", "Shield", "Gas", "Acceleration", "TopSpeed", "Handling"})
        engine::SaveStore::Save(std::string("Stat") + stat, 0);
    for (const char* upgrade : {"Engine", "Durability", "Shield", "GasTank"})
        engine::SaveStore::Save(std::string("UpgradeProgress") + upgrade, 0);
    engine::SaveStore::Save("UpgradeProgressWeapon", weapon);
    content::RegisterScenes();
    engine::FrameDriver driver = engine::FrameDriver::Headless(dt);
    engine::Task<> start = content::StartWithoutLoadingScene();
    for (int i = 0; i < 100000; ++i) {
        const engine::Scene* active = engine::SceneManager::GetActiveScene();
        if (start.IsCompleted() && active && active->buildIndex() == content::kLevelOneBuildIndex) break;
        driver.Step();
    }
}

// Set by the hub when the run ends (won, out of gas, out of life): the end screen's set-up is one frame's
// work, not the crowd's, so its allocations are counted apart.
bool g_runEnded = false;
void OnRunEnd() {
    g_runEnded = true;
}
void OnLevelEnd(bool) {
    g_runEnded = true;
}

/// Times kFrames frames and reports them against the frame budget, split by where the time goes, with
/// allocs_per_op (every frame), allocating_frames, run_end_frame (-1 while the run goes on) and
/// steady_allocs_per_op (every frame but the one in which the run ended).
/// `between` runs before each frame, outside its time.
template <class Between>
void MeasureFrames(benchmark::State& state, Between between) {
    auto* hub = Managers::EventManager::Instance();
    g_runEnded = false;
    hub->OnOutOfLife.Subscribe<&OnRunEnd>();
    hub->OnOutOfGas.Subscribe<&OnRunEnd>();
    hub->ONLevelEnd.Subscribe<&OnLevelEnd>();
    engine::Runtime& rt = engine::Runtime::Current();
    engine::FrameDriver driver = engine::FrameDriver::Headless(dt);
    engine::Physics::SetTiming(true);
    // The simulation steps; the late updates (the zombies' ragdoll skins, the camera); the render stage
    // (particles, trails, every renderer's visibility).
    StageTimer step, navigation, animation, late, render;
    step.Hook(rt, engine::Stage::PhysicsStep);
    navigation.Hook(rt, engine::Stage::PostUpdate, engine::HookOrder::kFirst, kAfterNavigation);
    animation.Hook(rt, engine::Stage::PostUpdate, kAfterNavigation, engine::HookOrder::kLast);
    late.Hook(rt, engine::Stage::PostUpdate, engine::Stage::PostLateUpdate, engine::HookOrder::kLast,
              engine::HookOrder::kFirst);
    render.Hook(rt, engine::Stage::Render);
    struct Split {
        double frame, physics, queries, navigation, animation, late, render;
    };
    std::vector<Split> frames;
    frames.reserve(kFrames);

    bench::AllocScope allocations;
    std::uint64_t allocsBefore = bench::AllocationCount(), runEndAllocs = 0;
    int allocatingFrames = 0, runEndFrame = -1, index = 0;
    for (auto _ : state) {
        between();
        for (StageTimer* t : {&step, &navigation, &animation, &late, &render}) t->ms = t->syncMs = 0.0;
        const PhysicsMs before = PhysicsMs::Now();
        const Clock::time_point t0 = Clock::now();
        driver.Step();
        const double frameMs = Ms(Clock::now() - t0);
        const PhysicsMs after = PhysicsMs::Now();
        // Physics: the steps with every pose sync, also those that the first query after a move pays.
        frames.push_back({frameMs, step.ms + (after.sync - before.sync), after.queries - before.queries,
                          navigation.ms, animation.ms, late.ms, render.ms});
        const std::uint64_t allocsNow = bench::AllocationCount();
        allocatingFrames += allocsNow != allocsBefore;
        if (g_runEnded && runEndFrame < 0) {
            runEndFrame = index;
            runEndAllocs = allocsNow - allocsBefore;
        }
        allocsBefore = allocsNow;
        ++index;
    }
    allocations.Report(state);
    engine::Physics::SetTiming(false);
    const double count = static_cast<double>(state.iterations());
    state.counters["allocating_frames"] = allocatingFrames;
    state.counters["run_end_frame"] = runEndFrame;
    state.counters["steady_allocs_per_op"] =
        count > 0
            ? (state.counters["allocs_per_op"].value * count - static_cast<double>(runEndAllocs)) / count
            : 0.0;
    hub->OnOutOfLife.Unsubscribe<&OnRunEnd>();
    hub->OnOutOfGas.Unsubscribe<&OnRunEnd>();
    hub->ONLevelEnd.Unsubscribe<&OnLevelEnd>();

    auto mean = [&frames](double Split::*field) {
        double sum = 0.0;
        for (const Split& f : frames) sum += f.*field;
        return frames.empty() ? 0.0 : sum / static_cast<double>(frames.size());
    };
    std::vector<double> sorted;
    sorted.reserve(frames.size());
    for (const Split& f : frames) sorted.push_back(f.frame);
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted.empty() ? 0.0 : sorted[(sorted.size() * 99 + 99) / 100 - 1];
    const double meanMs = mean(&Split::frame);
    double parts = 0.0;
    for (auto [name, field] :
         {std::pair{"physics_ms", &Split::physics}, std::pair{"queries_ms", &Split::queries},
          std::pair{"navigation_ms", &Split::navigation}, std::pair{"animation_ms", &Split::animation},
          std::pair{"late_ms", &Split::late}, std::pair{"render_ms", &Split::render}}) {
        state.counters[name] = mean(field);
        parts += mean(field);
    }
    state.counters["mean_ms"] = meanMs;
    state.counters["p99_ms"] = p99;
    state.counters["logic_ms"] = meanMs - parts;  // the frame updates, routines and scheduled calls
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["mean_of_budget"] = meanMs / kBudgetMs;  // 1 = the whole frame of a 60 fps phone
    state.counters["p99_of_budget"] = p99 / kBudgetMs;
}
void MeasureFrames(benchmark::State& state) {
    MeasureFrames(state, [] {});
}

void BM_LevelFrame_FullPool(benchmark::State& state) {
    StartLevelOne(0);
    engine::FrameDriver driver = engine::FrameDriver::Headless(dt);
    app::Autopilot pilot;
    pilot.Attach();
    driver.Step();  // every start of the level has run
    const int zombies = SpawnEverywhere();
    for (int i = 0; i < kWarmUpFrames; ++i) driver.Step();
    MeasureFrames(state);
    state.counters["zombies"] = zombies;
    state.counters["goal_mean_ms"] = 0.8;
    state.counters["goal_allocs_per_op"] = 0.0;
    state.counters["goal_allocating_frames"] = 0.0;
    pilot.Detach();
    engine::Runtime::Reset();
}

/// Up to `count` pooled zombies woken on and beside the road ahead of a standing vehicle, all within the
/// chasing distance, so that nearly all of them chase it. Returns how many were woken.
int WakeAhead(int count) {
    auto* road = engine::FindObjectOfType<engine::SplineComputer>();
    auto* parent = engine::FindObjectOfType<ZombieParent>();
    auto* car = engine::FindObjectOfType<Torvik::ArcadeVehicleController>();
    if (!road || !parent || !car) return 0;
    const double here = road->Project(car->transform()->position());
    const double perUnit = 1.0 / road->CalculateLength();
    // Wide and shallow, so that even the last row of a thousand stands within the chasing distance (90).
    constexpr int kAcross = 40;         // zombies side by side, 78 units across the walkable ribbon
    constexpr float kSpacing = 2.0f;    // world units between neighbours, both ways
    constexpr float kFirstRow = 20.0f;  // world units ahead of the vehicle
    int woken = 0;
    for (; woken < count; ++woken) {
        ZombieController* z = ZombiePool::Instance()->GetZombieFromPool();
        if (!z) break;
        const float ahead = kFirstRow + kSpacing * static_cast<float>(woken / kAcross);
        const float side = kSpacing * (static_cast<float>(woken % kAcross) - (kAcross - 1) * 0.5f);
        const engine::SplineSample at = road->Evaluate(here + ahead * perUnit);
        const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3::up(), at.forward).normalized();
        z->transform()->set_position(at.position + right * side);
        z->gameObject()->SetActive(true);
        z->Activate(car->transform(), parent);
    }
    return woken;
}

void BM_LevelFrame_AllChasing(benchmark::State& state) {
    StartLevelOne(0);
    engine::FrameDriver driver = engine::FrameDriver::Headless(dt);
    driver.Step();  // every start of the level has run
    const int zombies = WakeAhead(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i) driver.Step();
    int chasing = 0;
    for (ZombieController* z : ZombiePool::Instance()->zombiePool)
        chasing += z->gameObject()->activeSelf() &&
                   z->GetCurrentState() != ZombieController::State::Wandering &&
                   z->GetCurrentState() != ZombieController::State::Dead;
    // The strikes land, but the vehicle is healed between frames: every measured frame is a chasing one,
    // none an end screen's.
    auto* health = engine::FindObjectOfType<PlayerHealth>();
    MeasureFrames(state, [health] {
        if (health) health->SetStats();
    });
    state.counters["zombies"] = zombies;
    state.counters["chasing_at_start"] = chasing;
    state.counters["goal_mean_ms"] = 3.0;
    state.counters["goal_p99_ms"] = 5.0;
    state.counters["goal_allocs_per_op"] = 0.0;
    state.counters["goal_allocating_frames"] = 0.0;
    engine::Runtime::Reset();
}

}  // namespace

/// The same frame with the top Weapon variant on both turret slots, every coin of the level in the air, and
/// the two steps that run most often measured on their own: a turret's target query and a projectile's step.
void BM_LevelFrame_Turrets(benchmark::State& state) {
    StartLevelOne(content::kTopLevel);
    engine::FrameDriver driver = engine::FrameDriver::Headless(dt);
    app::Autopilot pilot;
    pilot.Attach();
    driver.Step();
    const int zombies = SpawnEverywhere();
    for (int i = 0; i < kWarmUpFrames; ++i) driver.Step();
    std::vector<content::CoinBurstTrigger*> sources;
    std::vector<OffensiveAttachment*> turrets;
    engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
        if (auto* t = dynamic_cast<content::CoinBurstTrigger*>(c)) sources.push_back(t);
        if (auto* t = dynamic_cast<OffensiveAttachment*>(c)) turrets.push_back(t);
        return true;
    });
    for (content::CoinBurstTrigger* t : sources) t->Burst();
    for (int i = 0; i < kCoinFlightFrames; ++i) driver.Step();  // past the hop: the coins fly
    int flying = 0;
    engine::Runtime::Current().VisitActiveComponents([&](engine::Component* c) {
        if (auto* coin = dynamic_cast<Coin*>(c)) flying += coin->IsDraggingToPlayer() && !coin->IsCollected();
        return true;
    });
    const int killsBefore = Projectile::KillCount();

    MeasureFrames(state);
    state.counters["zombies"] = zombies;
    state.counters["goal_allocating_frames"] = 0.0;
    state.counters["turrets"] = static_cast<double>(turrets.size());
    state.counters["coins_flying"] = flying;
    state.counters["turret_kills"] = Projectile::KillCount() - killsBefore;

    // The query, as a turret makes it, with its marks released again.
    if (!turrets.empty()) {
        auto* targeting = turrets.front()->GetComponent<AttachmentTargeting>();
        const AttachmentData& data = turrets.front()->attachmentData;
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < kStepCalls; ++i)
            for (const auto& z : targeting->GetTargets(data.attackRange, data.targetCount))
                z->set_IsTargeted(false);
        state.counters["query_allocs"] = static_cast<double>(bench::AllocationCount() - before) / kStepCalls;
    }
    // A projectile's step toward the living zombie farthest off, so that it never arrives meanwhile.
    ZombieController* farthest = nullptr;
    float distance = 0.0f;
    const engine::Vector3 here =
        turrets.empty() ? engine::Vector3{} : turrets.front()->transform()->position();
    for (ZombieController* z : ZombiePool::Instance()->zombiePool)
        if (z->gameObject()->activeSelf() && z->GetCurrentState() != ZombieController::State::Dead)
            if (const float d = engine::Vector3::Distance(z->transform()->position(), here); d > distance)
                farthest = z, distance = d;
    Projectile* shot =
        ProjectilePool::instance ? ProjectilePool::instance->GetProjectile(ProjectileType::Basic) : nullptr;
    if (farthest && shot && distance > kStepCalls * 0.5f) {
        shot->gameObject()->SetActive(true);
        shot->Activate({farthest}, 30.0f, false, 0.0f);
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < kStepCalls; ++i) shot->MoveToTarget(farthest, false, 0.0f);
        state.counters["projectile_step_allocs"] =
            static_cast<double>(bench::AllocationCount() - before) / kStepCalls;
    }
    pilot.Detach();
    engine::Runtime::Reset();
}

BENCHMARK(BM_LevelFrame_FullPool)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame_Turrets)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame_AllChasing)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);
