// The hub's raise beside two well-known signal libraries on the same work: one emit reaching 1 or 8
// member handlers that add up the gas spent.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>

#include "bench/support/AllocCounter.h"
#include "core/EventManager.h"
#include "platform/core/Runtime.h"

namespace {

struct Sink {
    float spent = 0;
    void SpendGas(float gas) { spent += gas; }
};

void SigcEmit(benchmark::State& state, int handlers) {
    std::vector<Sink> sinks(static_cast<std::size_t>(handlers));
    sigc::signal<void(float)> signal;
    for (Sink& s : sinks) signal.connect(sigc::mem_fun(s, &Sink::SpendGas));
    bench::AllocScope scope;
    for (auto _ : state) {
        signal.emit(0.001f);
        benchmark::ClobberMemory();
    }
    scope.Report(state);
    benchmark::DoNotOptimize(sinks.front().spent);
}

void Signals2Emit(benchmark::State& state, int handlers) {
    std::vector<Sink> sinks(static_cast<std::size_t>(handlers));
    boost::signals2::signal<void(float)> signal;
    for (Sink& s : sinks) signal.connect([&s](float gas) { s.SpendGas(gas); });
    bench::AllocScope scope;
    for (auto _ : state) {
        signal(0.001f);
        benchmark::ClobberMemory();
    }
    scope.Report(state);
    benchmark::DoNotOptimize(sinks.front().spent);
}

void BM_SigcEmit1Handler(benchmark::State& state) {
    SigcEmit(state, 1);
}
void BM_SigcEmit8Handlers(benchmark::State& state) {
    SigcEmit(state, 8);
}
void BM_Signals2Emit1Handler(benchmark::State& state) {
    Signals2Emit(state, 1);
}
void BM_Signals2Emit8Handlers(benchmark::State& state) {
    Signals2Emit(state, 8);
}

struct GasComponent : engine::Component {
    float spent = 0;
    void SpendGas(float gas) { spent += gas; }
};

// The hub's raise and sigc++'s emit to the same number of handlers, in alternating blocks of one run, so
// that `vs_sigc` (hub over sigc++) is one run's figure on a busy machine too; the goal is at most 1/5.
void BM_RaiseVsSigc(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 4096;
    const auto handlers = static_cast<std::size_t>(state.range(0));
    engine::Runtime::Reset();
    auto* hub = Managers::EventManager::Instance();
    std::vector<GasComponent*> components;
    for (std::size_t i = 0; i < handlers; ++i) {
        components.push_back(engine::GameObject::Create("sink")->AddComponent<GasComponent>());
        hub->OnSpendGas.Subscribe<&GasComponent::SpendGas>(components.back());
    }
    std::vector<Sink> sinks(handlers);
    sigc::signal<void(float)> signal;
    for (Sink& sink : sinks) signal.connect(sigc::mem_fun(sink, &Sink::SpendGas));
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            hub->ONOnSpendGas(0.001f);
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            signal.emit(0.001f);
            benchmark::ClobberMemory();
        }
        ours += t1 - t0;
        theirs += Clock::now() - t1;
    }
    const double raises = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)) * kBlock;
    state.counters["hub_ns"] = std::chrono::duration<double, std::nano>(ours).count() / raises;
    state.counters["sigc_ns"] = std::chrono::duration<double, std::nano>(theirs).count() / raises;
    state.counters["vs_sigc"] =
        theirs.count() > 0 ? static_cast<double>(ours.count()) / static_cast<double>(theirs.count()) : 0.0;
    state.counters["goal_vs_sigc"] = 0.2;
    benchmark::DoNotOptimize(components.front()->spent);
    benchmark::DoNotOptimize(sinks.front().spent);
    engine::Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_RaiseVsSigc)->Arg(1)->Arg(8);
BENCHMARK(BM_SigcEmit1Handler);
BENCHMARK(BM_SigcEmit8Handlers);
BENCHMARK(BM_Signals2Emit1Handler);
BENCHMARK(BM_Signals2Emit8Handlers);
