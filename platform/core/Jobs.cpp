#include "platform/core/Jobs.h"

#include <array>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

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

// Small blocks are cut from chunks that are never handed back to the heap: a block may outlive the thread
// that cut it (given back on another thread), and a size used for the first time costs no heap while the
// current chunk lasts.
constexpr std::size_t kChunkBytes = 64 * 1024;

std::mutex g_chunksMutex;
std::vector<void*>& Chunks() {  // kept reachable for leak checkers
    static auto* chunks = new std::vector<void*>();
    return *chunks;
}

struct Blocks {
    std::array<FreeBlock*, kClasses> free{};
    unsigned char* cut = nullptr;  // the unused rest of the current chunk
    std::size_t left = 0;
    std::vector<void*> ahead;  // chunks taken from the heap ahead of need, cut from once the current one ends
    ~Blocks();
};

// Trivially destructible, so it can still be read while the thread's objects are torn down.
thread_local bool t_blocksGone = false;
thread_local Blocks t_blocks;

Blocks::~Blocks() {
    // Small blocks live in the chunks; only large ones are heap blocks of their own.
    for (std::size_t c = kSmallClasses; c < kClasses; ++c)
        while (free[c]) ::operator delete(std::exchange(free[c], free[c]->next));
    t_blocksGone = true;
}

void* NewChunk() {
    void* chunk = ::operator new(kChunkBytes);
    std::lock_guard lock(g_chunksMutex);
    Chunks().push_back(chunk);
    return chunk;
}

void* CutSmall(Blocks& b, std::size_t bytes) {
    if (b.left < bytes) {
        void* chunk = nullptr;
        if (b.ahead.empty()) {
            chunk = NewChunk();
        } else {
            chunk = b.ahead.back();
            b.ahead.pop_back();
        }
        b.cut = static_cast<unsigned char*>(chunk);
        b.left = kChunkBytes;
    }
    void* block = b.cut;
    b.cut += bytes;
    b.left -= bytes;
    return block;
}

}  // namespace

void* TakeBlock(std::size_t bytes) {
    std::size_t classBytes = 0;
    const std::size_t c = ClassOf(bytes, classBytes);
    if (c < kClasses && !t_blocksGone) {
        if (FreeBlock*& head = t_blocks.free[c]) return std::exchange(head, head->next);
        if (c < kSmallClasses) return CutSmall(t_blocks, classBytes);
    } else if (c < kSmallClasses) {
        std::lock_guard lock(g_chunksMutex);  // a thread past its end: a chunk block of its own, kept
        void* block = ::operator new(classBytes);
        Chunks().push_back(block);
        return block;
    }
    return ::operator new(classBytes);
}

void ReserveBlockRoom(std::size_t bytes) {
    if (t_blocksGone) return;
    Blocks& b = t_blocks;
    while (b.left + b.ahead.size() * kChunkBytes < bytes) b.ahead.push_back(NewChunk());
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
    if (c < kSmallClasses) return;  // part of a chunk, which stays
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
