#pragma once
// Counts heap allocations in the benchmark process (global operator new is replaced here).

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

/// Measures allocations between construction and Report(), as the `allocs_per_op` counter.
class AllocScope {
public:
    AllocScope() : start_(AllocationCount()) {}
    void Report(benchmark::State& state) const {
        double n = static_cast<double>(AllocationCount() - start_);
        double iters = static_cast<double>(state.iterations());
        state.counters["allocs_per_op"] = iters > 0 ? n / iters : 0.0;
    }

private:
    std::uint64_t start_;
};

}  // namespace bench
