#include "platform/core/Jobs.h"

#include <array>
#include <utility>

namespace engine {

namespace detail {

namespace {

// Enough for every buffer size the per-frame queries use at once; beyond it blocks go back to the heap.
constexpr std::size_t kKeptBlocks = 64;

struct TempBlocks {
    struct Block {
        std::size_t bytes;
        void* memory;
    };
    std::array<Block, kKeptBlocks> kept{};
    std::size_t count = 0;
    ~TempBlocks();
};

// Trivially destructible, so it can still be read while the thread's objects are torn down.
thread_local bool t_blocksGone = false;
thread_local TempBlocks t_blocks;

TempBlocks::~TempBlocks() {
    for (std::size_t i = 0; i < count; ++i) ::operator delete(kept[i].memory);
    count = 0;
    t_blocksGone = true;
}

}  // namespace

void* TakeTempBlock(std::size_t bytes) {
    if (!t_blocksGone) {
        TempBlocks& b = t_blocks;
        // The most recently released block of the size: a query that runs every frame gets its own back.
        for (std::size_t i = b.count; i-- > 0;) {
            if (b.kept[i].bytes != bytes) continue;
            void* memory = b.kept[i].memory;
            b.kept[i] = b.kept[--b.count];
            return memory;
        }
    }
    return ::operator new(bytes);
}

void GiveTempBlock(void* block, std::size_t bytes) {
    if (!t_blocksGone && t_blocks.count < kKeptBlocks) {
        t_blocks.kept[t_blocks.count++] = {bytes, block};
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
