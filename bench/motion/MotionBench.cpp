// One frame's motion runner pass over 1,000 running motions; nothing may be allocated.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Motion.h"

namespace {

using namespace engine;

void BM_Motions1000Update(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    std::vector<float> values(500);
    std::vector<Vector3> vectors(500);
    for (int i = 0; i < 500; ++i) {
        float* out = &values[i];
        Motion::Create(0.0f, 1.0f, 0.35f)
            .WithEase(Ease::OutQuad)
            .WithLoops(-1, LoopType::Yoyo)
            .Bind([out](float v) { *out = v; });
        Vector3* vout = &vectors[i];
        Motion::Create(Vector3::zero(), Vector3::one(), 0.5f)
            .WithEase(Ease::OutBack)
            .WithLoops(-1)
            .Bind([vout](Vector3 v) { *vout = v; });
    }
    rt.Frame(1.0f / 60.0f);  // warm up
    bench::AllocScope scope;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(vectors.data());
    }
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * 1000);
    Runtime::Reset();
}
BENCHMARK(BM_Motions1000Update);

// Steady churn: 100 short motions bound and finished every frame reuse their slots without allocating.
void BM_Motions100BindAndFinish(benchmark::State& state) {
    Runtime::Reset();
    Runtime& rt = Runtime::Current();
    std::vector<float> values(100);
    auto bindAll = [&] {
        for (int i = 0; i < 100; ++i) {
            float* out = &values[i];
            Motion::Create(0.0f, 1.0f, 0.01f).WithEase(Ease::OutQuad).Bind([out](float v) { *out = v; });
        }
    };
    for (int warm = 0; warm < 3; ++warm) {
        bindAll();
        rt.Frame(1.0f / 60.0f);
    }
    bench::AllocScope scope;
    for (auto _ : state) {
        bindAll();
        rt.Frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    scope.Report(state);
    state.SetItemsProcessed(state.iterations() * 100);
    Runtime::Reset();
}
BENCHMARK(BM_Motions100BindAndFinish);

}  // namespace

BENCHMARK_MAIN();
