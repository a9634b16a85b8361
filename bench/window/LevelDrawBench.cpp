// Level 1 drawn at 1280x720 offscreen with the whole zombie pool active on the road ahead of the
// vehicle: the drawn frame alone, and a whole frame (logic and drawing) as the window runs it.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "app/window/GameWindow.h"
#include "bench/support/AllocCounter.h"
#include "content/Scenes.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Widgets.h"
#include "ui/StartButton.h"
#include "vehicle/PlayerVehicleController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace {

using namespace engine;

struct Level {
    std::unique_ptr<window::GameWindow> win;
    Task<> start;
    int active = 0;
    std::string error;

    bool Load() {
        Runtime::Reset();
        Storage::Close();
        window::GameWindow::Settings s;
        s.offscreen = true;
        win = window::GameWindow::Open(s, error);
        if (!win) return false;
        content::RegisterScenes();
        start = content::StartWithoutLoadingScene();
        Runtime& rt = Runtime::Current();
        for (int i = 0; i < 5000; ++i) {
            const Scene* a = SceneManager::GetActiveScene();
            if (a && a->buildIndex() == content::kLevelOneBuildIndex) break;
            rt.Frame(1.0f / 60.0f);
        }
        for (int i = 0; i < 30; ++i) rt.Frame(1.0f / 60.0f);
        if (auto* b = FindObjectOfType<StartButton>()) b->GetComponent<Button>()->Click();
        auto* vehicle = FindObjectOfType<PlayerVehicleController>();
        if (!vehicle || !ZombiePool::IsInitialized()) {
            error = "level 1 did not load";
            return false;
        }
        // Every pooled zombie out, in rows across the road ahead of the vehicle.
        Vector3 origin = vehicle->transform()->position(), fwd = vehicle->transform()->forward(),
                right = vehicle->transform()->right();
        for (ZombieController* z : ZombiePool::Instance()->zombiePool) {
            float row = static_cast<float>(active / 25), col = static_cast<float>(active % 25) - 12.0f;
            z->transform()->set_position(origin + fwd * (10.0f + row * 1.5f) + right * (col * 0.9f));
            z->gameObject()->SetActive(true);
            ++active;
        }
        win->MatchCameras();
        rt.Frame(1.0f / 60.0f);
        return true;
    }
};

void BM_Level1DrawWholePool(benchmark::State& state) {
    Level level;
    if (!level.Load()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    level.win->Draw();
    glFinish();
    bench::AllocScope scope;
    for (auto _ : state) {
        level.win->Draw();
        glFinish();
    }
    scope.Report(state);
    state.counters["zombies"] = level.active;
    state.counters["renderers"] = level.win->stats().renderersDrawn;
    state.counters["drawCalls"] = level.win->stats().drawCalls;
    level.win.reset();
    Runtime::Reset();
}
BENCHMARK(BM_Level1DrawWholePool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Level1FrameAndDrawWholePool(benchmark::State& state) {
    Level level;
    if (!level.Load()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    Runtime& rt = Runtime::Current();
    for (auto _ : state) {
        level.win->PumpEvents();
        level.win->MatchCameras();
        rt.Frame(1.0f / 60.0f);
        level.win->Draw();
        glFinish();
    }
    state.counters["renderers"] = level.win->stats().renderersDrawn;
    level.win.reset();
    Runtime::Reset();
}
BENCHMARK(BM_Level1FrameAndDrawWholePool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
