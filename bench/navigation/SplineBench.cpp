// One projection of a world position onto a 2,000-unit winding road.

#include <cmath>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/spline/Spline.h"

using namespace engine;

namespace {

void BM_SplineProject(benchmark::State& state) {
    Runtime::Reset();
    auto* spline = GameObject::Create("Road")->AddComponent<SplineComputer>();
    std::vector<Vector3> pts;
    for (int i = 0; i <= 40; ++i)
        pts.push_back({40.0f * std::sin(i * 0.6f), 2.0f * std::sin(i * 0.3f), 50.0f * static_cast<float>(i)});
    spline->SetPoints(pts);
    // Spawn points and the vehicle: on the road or up to 30 units beside it.
    std::vector<Vector3> queries;
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1024; ++i) {
        Vector3 on = spline->EvaluatePosition(rnd());
        queries.push_back(on + Vector3(rnd() * 60.0f - 30.0f, 0.5f, rnd() * 4.0f - 2.0f));
    }
    std::size_t k = 0;
    bench::AllocScope scope;
    for (auto _ : state) {
        double p = spline->Project(queries[k++ & 1023]);
        benchmark::DoNotOptimize(p);
    }
    scope.Report(state);
    Runtime::Reset();
}
BENCHMARK(BM_SplineProject);

}  // namespace
