#pragma once
// Counts heap allocations in the benchmark process (global operator new is replaced here).
//
// To find where they come from, run a benchmark with BENCH_ALLOC_TRACE=N in the environment: the first N
// allocations inside each AllocScope print their call stack to stderr (raw addresses; feed them to
// addr2line -Cfpie <binary>, or link with -rdynamic for names).

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();
/// Starts or stops printing stacks of allocations (BENCH_ALLOC_TRACE); AllocScope does it for you.
void TraceAllocations(bool on);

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
