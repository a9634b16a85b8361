#include "tests/support/alloc/AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> g_allocs{0};

// Stacks left to print while tracing; read once from BENCH_ALLOC_TRACE.
std::atomic<long> g_traceLeft{0};
std::atomic<bool> g_tracing{false};
long g_traceLimit = -1;
thread_local bool t_inTrace = false;

void Count(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    if (g_traceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    t_inTrace = true;  // backtrace may allocate on its first call
    void* frames[32];
    const int depth = backtrace(frames, 32);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "--- allocation of %zu bytes\n", n);
    if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    t_inTrace = false;
}
}  // namespace

namespace testing_support {
std::uint64_t AllocationCount() {
    return g_allocs.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    if (g_traceLimit < 0) {
        const char* env = std::getenv("BENCH_ALLOC_TRACE");
        g_traceLimit = env ? std::atol(env) : 0;
        if (g_traceLimit > 0) {
            void* warm[1];
            t_inTrace = true;
            (void)backtrace(warm, 1);  // loads the unwinder before any scope counts
            t_inTrace = false;
        }
    }
    if (g_traceLimit <= 0) return;
    if (on) g_traceLeft.store(g_traceLimit, std::memory_order_relaxed);
    g_tracing.store(on, std::memory_order_relaxed);
}
}  // namespace testing_support

void* operator new(std::size_t n) {
    Count(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count(n);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void* operator new(std::size_t n, std::align_val_t a) {
    Count(n);
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
