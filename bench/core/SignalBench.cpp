// The hub's raise beside two well-known signal libraries on the same work: one emit reaching 1 or 8
// member handlers that add up the gas spent.

#include <benchmark/benchmark.h>

#include <vector>

#include <sigc++/sigc++.h>
#include <boost/signals2/signal.hpp>

#include "bench/support/AllocCounter.h"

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

}  // namespace

BENCHMARK(BM_SigcEmit1Handler);
BENCHMARK(BM_SigcEmit8Handlers);
BENCHMARK(BM_Signals2Emit1Handler);
BENCHMARK(BM_Signals2Emit8Handlers);
