#include "platform/core/Jobs.h"

#include <array>
#include <new>
#include <utility>

namespace engine {

namespace detail {

namespace {

// Size classes: 16-byte steps up to 4 KiB, then powers of two up to 16 MiB; larger blocks are not kept.
constexpr std::size_t kStep = 16;
constexpr std::size_t kSmallLimit = 4096;
constexpr std::size_t kSmallClasses = kSmallLimit / kStep;  // classes 0..255: 16..4096 bytes
constexpr int kLargeShiftMax = 24;
constexpr std::size_t kClasses = kSmallClasses + (kLargeShiftMax - 12);

struct FreeBlock {
    FreeBlock* next;
};

/// The class of a request and the bytes every block of that class has; kClasses when too large.
std::size_t ClassOf(std::size_t bytes, std::size_t& classBytes) {
    if (bytes <= kSmallLimit) {
        const std::size_t c = bytes == 0 ? 0 : (bytes - 1) / kStep;
        classBytes = (c + 1) * kStep;
        return c;
    }
    std::size_t size = kSmallLimit * 2;
    for (std::size_t c = kSmallClasses; c < kClasses; ++c, size *= 2)
        if (bytes <= size) {
            classBytes = size;
            return c;
        }
    classBytes = bytes;
    return kClasses;
}

struct Blocks {
    std::array<FreeBlock*, kClasses> free{};
    ~Blocks();
};

// Trivially destructible, so it can still be read while the thread's objects are torn down.
thread_local bool t_blocksGone = false;
thread_local Blocks t_blocks;

Blocks::~Blocks() {
    for (FreeBlock*& head : free)
        while (head) ::operator delete(std::exchange(head, head->next));
    t_blocksGone = true;
}

}  // namespace

void* TakeBlock(std::size_t bytes) {
    std::size_t classBytes = 0;
    const std::size_t c = ClassOf(bytes, classBytes);
    if (c < kClasses && !t_blocksGone) {
        if (FreeBlock*& head = t_blocks.free[c]) return std::exchange(head, head->next);
    }
    return ::operator new(classBytes);
}

void GiveBlock(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    std::size_t classBytes = 0;
    const std::size_t c = ClassOf(bytes, classBytes);
    if (c < kClasses && !t_blocksGone) {
        FreeBlock*& head = t_blocks.free[c];
        head = ::new (block) FreeBlock{head};
        return;
    }
    ::operator delete(block);
}

}  // namespace detail

JobHandle Jobs::ScheduleParallelFor(int count, int batchSize, const std::function<void(int)>& body) {
    // Batches are small and completed at once by every caller, so they run inline on the main thread:
    // the same results as workers, without the hand-over cost.
    (void)batchSize;
    for (int i = 0; i < count; ++i) body(i);
    return {};
}

JobHandle Jobs::Schedule(const std::function<void()>& body) {
    body();
    return {};
}

}  // namespace engine
