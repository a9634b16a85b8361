#pragma once
// Heap allocations of a benchmark as its `allocs_per_op` counter, with the tests' allocation counter
// (which replaces operator new in the benchmark program). BENCH_ALLOC_TRACE=N prints the stacks of the
// first N allocations inside each AllocScope.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/alloc/AllocCounter.h"

namespace bench {

using testing_support::AllocationCount;
using testing_support::TraceAllocations;

/// Measures allocations between construction and Report(), as the `allocs_per_op` counter.
class AllocScope {
public:
    AllocScope() : start_(AllocationCount()) { TraceAllocations(true); }
    ~AllocScope() { TraceAllocations(false); }
    void Report(benchmark::State& state) const {
        TraceAllocations(false);
        double n = static_cast<double>(AllocationCount() - start_);
        double iters = static_cast<double>(state.iterations());
        state.counters["allocs_per_op"] = iters > 0 ? n / iters : 0.0;
    }

private:
    std::uint64_t start_;
};

}  // namespace bench
