// Raise cost of the hub on its per-physics-step event, and the copy-on-change cost of subscribing.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "core/EventManager.h"
#include "platform/core/Runtime.h"

namespace {

struct GasSink : engine::Component {
    float spent = 0;
    void SpendGas(float gas) { spent += gas; }
};

std::vector<GasSink*> MakeSinks(int n) {
    std::vector<GasSink*> sinks;
    for (int i = 0; i < n; ++i) sinks.push_back(engine::GameObject::Create("sink")->AddComponent<GasSink>());
    return sinks;
}

void RaiseWith(benchmark::State& state, int handlers) {
    engine::Runtime::Reset();
    auto* hub = Managers::EventManager::Instance();
    auto sinks = MakeSinks(handlers);
    for (auto* s : sinks) hub->OnSpendGas.Subscribe<&GasSink::SpendGas>(s);
    bench::AllocScope scope;
    for (auto _ : state) {
        hub->ONOnSpendGas(0.001f);
        benchmark::ClobberMemory();
    }
    scope.Report(state);
    benchmark::DoNotOptimize(sinks.front()->spent);
    engine::Runtime::Reset();
}

void BM_Raise1Handler(benchmark::State& state) {
    RaiseWith(state, 1);
}
void BM_Raise8Handlers(benchmark::State& state) {
    RaiseWith(state, 8);
}

// One subscribe and its unsubscribe on an event that holds 8 handlers, so the list keeps its size.
void BM_Subscribe(benchmark::State& state) {
    engine::Runtime::Reset();
    auto* hub = Managers::EventManager::Instance();
    auto sinks = MakeSinks(9);
    for (int i = 0; i < 8; ++i) hub->OnSpendGas.Subscribe<&GasSink::SpendGas>(sinks[i]);
    bench::AllocScope scope;
    for (auto _ : state) {
        hub->OnSpendGas.Subscribe<&GasSink::SpendGas>(sinks[8]);
        hub->OnSpendGas.Unsubscribe<&GasSink::SpendGas>(sinks[8]);
    }
    scope.Report(state);
    engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_Raise1Handler);
BENCHMARK(BM_Raise8Handlers);
BENCHMARK(BM_Subscribe);
BENCHMARK_MAIN();
