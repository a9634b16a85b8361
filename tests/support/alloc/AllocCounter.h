#pragma once
// Counts heap allocations in a test or benchmark program: link test_alloc_counter, which replaces global
// operator new (and delete) for that program only.
//
// To find where they come from, set BENCH_ALLOC_TRACE=N in the environment: while tracing is on, the first
// N allocations print their call stack to stderr (raw addresses; feed them to addr2line -Cfpie <binary>,
// or link with -rdynamic for names).

#include <cstdint>

namespace testing_support {

/// Allocations through operator new since the program started.
std::uint64_t AllocationCount();
/// Starts (with a fresh allowance of BENCH_ALLOC_TRACE stacks) or stops printing allocations' stacks.
void TraceAllocations(bool on);

/// Allocations made while `work` runs.
template <class Work>
std::uint64_t AllocationsDuring(Work&& work) {
    const std::uint64_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}

}  // namespace testing_support
