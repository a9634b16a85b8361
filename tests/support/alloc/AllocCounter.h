#pragma once
// Counts heap allocations in a test program: link test_alloc_counter, which replaces global operator new
// (and delete) for that program only.

#include <cstdint>

namespace testing_support {

/// Allocations through operator new since the program started.
std::uint64_t AllocationCount();

/// Allocations made while `work` runs.
template <class Work>
std::uint64_t AllocationsDuring(Work&& work) {
    const std::uint64_t before = AllocationCount();
    work();
    return AllocationCount() - before;
}

}  // namespace testing_support
