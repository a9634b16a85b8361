// Cost of the task runner: one frame of many waiting tasks, and a task started and finished at once.

#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Task.h"

using namespace engine;

namespace {

Task<> YieldForever() {
    for (;;) co_await Tasks::Yield();
}

Task<> DelayForever() {
    for (;;) co_await Tasks::Delay(10);
}

Task<int> Immediate(int v) {
    co_return v + 1;
}

Task<int> AwaitImmediate(int v) {
    co_return co_await Immediate(v);
}

void BM_FrameWithYieldingTasks(benchmark::State& state) {
    Runtime::Reset();
    for (int i = 0; i < state.range(0); ++i) YieldForever().Forget();
    bench::AllocScope scope;
    for (auto _ : state) Runtime::Current().Frame(1.0f / 60.0f);
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithYieldingTasks)->Arg(100)->Arg(1000);

void BM_FrameWithDelayedTasks(benchmark::State& state) {
    Runtime::Reset();
    for (int i = 0; i < state.range(0); ++i) DelayForever().Forget();
    bench::AllocScope scope;
    for (auto _ : state) Runtime::Current().Frame(1.0f / 60.0f);
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithDelayedTasks)->Arg(100)->Arg(1000);

void BM_TaskFinishedAtOnce(benchmark::State& state) {
    Runtime::Reset();
    bench::AllocScope scope;
    int v = 0;
    for (auto _ : state) {
        Task<int> t = AwaitImmediate(v);
        v = t.Result() & 0xff;
        benchmark::DoNotOptimize(v);
    }
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_TaskFinishedAtOnce);

}  // namespace

BENCHMARK_MAIN();
