// The per-frame render pass over a level's worth of zombie heads, the animators' visibility test over as
// many zombies, and a UI press over a full HUD and over a level.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Widgets.h"

namespace {

using namespace engine;

// 1,000 skinned heads spread along a road, half of them in view, one camera, 50 looping effects.
void BM_VisibilityPass1000(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    GameObject::Create("Camera")->AddComponent<Camera>();
    for (int i = 0; i < 1000; ++i) {
        auto* head = GameObject::Create("Head");
        head->transform()->set_position(
            {static_cast<float>(i % 40) - 20.0f, 0.0f, (i % 2 ? 1.0f : -1.0f) * (5.0f + i % 25)});
        auto* r = head->AddComponent<SkinnedMeshRenderer>();
        r->localBoundsOverride = Bounds{{0, 1, 0}, {0.3f, 0.3f, 0.3f}};
    }
    for (int i = 0; i < 50; ++i) GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    rt.Frame(1.0f / 60.0f);
    bench::AllocScope scope;
    for (auto _ : state) RenderSystem::Current().RefreshVisibility();
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * 1000);
    Runtime::Reset();
}
BENCHMARK(BM_VisibilityPass1000);

// 1,000 zombie-shaped trees (an animator culling completely over three part groups of two or three
// variants, one shown each, and a shadow), half of them in view: the animators' visibility test each frame.
void BM_AnimatorVisibility1000(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    GameObject::Create("Camera")->AddComponent<Camera>();
    std::vector<Animator*> animators;
    for (int i = 0; i < 1000; ++i) {
        auto* root = GameObject::Create("Zombie");
        root->transform()->set_position(
            {static_cast<float>(i % 40) - 20.0f, 0.0f, (i % 2 ? 1.0f : -1.0f) * (5.0f + i % 25)});
        auto* model = GameObject::Create("Model", root->transform());
        auto* animator = model->AddComponent<Animator>();
        animator->cullingMode = AnimatorCullingMode::CullCompletely;
        animators.push_back(animator);
        for (int group = 0; group < 3; ++group) {
            auto* parts = GameObject::Create("Group", model->transform());
            for (int v = 0; v < 3 - group % 2; ++v) {
                auto* part = GameObject::Create("Variant", parts->transform());
                part->AddComponent<SkinnedMeshRenderer>()->localBoundsOverride =
                    Bounds{{0, 1, 0}, {0.3f, 0.3f, 0.3f}};
                part->SetActive(v == 0);
            }
        }
        GameObject::Create("Shadow", model->transform())->AddComponent<SkinnedMeshRenderer>();
    }
    rt.Frame(1.0f / 60.0f);
    bench::AllocScope scope;
    for (auto _ : state)
        for (Animator* a : animators) benchmark::DoNotOptimize(a->hasVisibleRenderer());
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * 1000);
    Runtime::Reset();
}
BENCHMARK(BM_AnimatorVisibility1000);

// A press on a canvas of 200 widgets (what one tap on the HUD costs).
void BM_PointerPress200Widgets(benchmark::State& state) {
    Runtime::Reset();
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        auto* w = GameObject::Create("W", canvas->transform());
        w->AddComponent<RectTransform>()->sizeDelta = {80, 80};
        w->transform()->set_position(
            {static_cast<float>(100 + (i % 20) * 90), static_cast<float>(100 + (i / 20) * 90), 0});
        w->AddComponent<Image>();
        w->AddComponent<Button>();
    }
    EventSystem& events = EventSystem::Current();
    bench::AllocScope scope;
    for (auto _ : state) events.Click({545, 370});
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_PointerPress200Widgets);

// The same look for the top-most target on a 20-widget end screen over a level of 1,000 zombie-shaped
// objects of four parts each: what the headless autopilot pays each frame it waits for a button.
void BM_RaycastEndScreenOverLevel(benchmark::State& state) {
    Runtime::Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* root = GameObject::Create("Zombie");
        for (int part = 0; part < 4; ++part)
            GameObject::Create("Part", root->transform())->AddComponent<SkinnedMeshRenderer>();
    }
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 20; ++i) {
        auto* w = GameObject::Create("W", canvas->transform());
        w->AddComponent<RectTransform>()->sizeDelta = {80, 80};
        w->transform()->set_position(
            {static_cast<float>(100 + (i % 5) * 90), static_cast<float>(100 + (i / 5) * 90), 0});
        w->AddComponent<Image>();
        w->AddComponent<Button>();
    }
    EventSystem& events = EventSystem::Current();
    for (auto _ : state) benchmark::DoNotOptimize(events.RaycastTopmost({280, 190}));
    Runtime::Reset();
}
BENCHMARK(BM_RaycastEndScreenOverLevel);

}  // namespace

BENCHMARK_MAIN();
