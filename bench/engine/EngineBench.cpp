// The frame loop's own cost: idle updates, routine resumptions, instantiation.

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Idle : Component {
    void Update() override {}
};

// One frame of the runtime with 1,000 components whose Update does nothing, in steady state.
void BM_IdleFrame1000Components(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);  // starts run, lists settle
    bench::AllocScope scope;
    for (auto _ : state) rt.Frame(kFrame);
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_IdleFrame1000Components);

struct Looper : Component {
    int steps = 0;
    Routine Loop() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

// One frame with 1,000 routines that each wait one frame and loop.
void BM_Frame1000RoutinesNextFrame(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    for (int i = 0; i < 1000; ++i) GameObject::Create("looper")->AddComponent<Looper>();
    for (int i = 0; i < 3; ++i) rt.Frame(kFrame);
    bench::AllocScope scope;
    for (auto _ : state) rt.Frame(kFrame);
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_Frame1000RoutinesNextFrame);

struct Waiter : Component {
    Routine Loop() {
        for (;;) co_await WaitForSeconds{0.05f};
    }
    void Start() override { StartCoroutine(Loop()); }
};

// One frame with 1,000 routines on timed waits (a few resume each frame).
void BM_Frame1000RoutinesTimedWait(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    for (int i = 0; i < 1000; ++i) GameObject::Create("waiter")->AddComponent<Waiter>();
    for (int i = 0; i < 10; ++i) rt.Frame(kFrame);
    bench::AllocScope scope;
    for (auto _ : state) rt.Frame(kFrame);
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_Frame1000RoutinesTimedWait);

struct Payload : Component {
    Ref<Transform> target;
    float value = 1.0f;
    void Update() override { value += 1.0f; }
};

// Copying a template of 5 objects with 2 components each, then destroying the copy at frame end.
void BM_InstantiateAndDestroyTemplate(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    GameObject* tmpl = GameObject::Create("template");
    tmpl->SetActive(false);
    GameObject* parent = tmpl;
    for (int i = 0; i < 4; ++i) parent = GameObject::Create("part", parent->transform());
    for (Transform* t = parent->transform(); t; t = t->parent()) {
        t->gameObject()->AddComponent<Payload>()->target = parent->transform();
        t->gameObject()->AddComponent<Idle>();
    }
    bench::AllocScope scope;
    for (auto _ : state) {
        GameObject* copy = GameObject::Instantiate(tmpl);
        copy->SetActive(true);
        Object::Destroy(copy);
        rt.Frame(kFrame);
    }
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * 5);
    Runtime::Reset();
}
BENCHMARK(BM_InstantiateAndDestroyTemplate);

struct Scheduler : Component {
    int ran = 0;
};

// Scheduling one call by name and running it in the next frame, among 1,000 idle components.
void BM_ScheduledCallPerFrame(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    auto* s = GameObject::Create("scheduler")->AddComponent<Scheduler>();
    rt.Frame(kFrame);
    bench::AllocScope scope;
    for (auto _ : state) {
        s->Invoke("Tick", 0.0f, [s] { ++s->ran; });
        rt.Frame(kFrame);
    }
    scope.Report(state);
    if (s->ran != static_cast<int>(state.iterations())) state.SkipWithError("scheduled calls went missing");
    Runtime::Reset();
}
BENCHMARK(BM_ScheduledCallPerFrame);

}  // namespace
