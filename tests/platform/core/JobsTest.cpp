#include "platform/core/Jobs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using engine::Allocator;
using engine::NativeArray;

struct Hit {
    const void* collider = nullptr;
    float distance = 0.0f;
    std::int32_t id = 0;
};

TEST(NativeArrayTest, TempBuffersReuseTheirMemoryAndAreClearedEachTime) {
    for (Allocator a : {Allocator::Temp, Allocator::TempJob}) {
        NativeArray<Hit> first(50, a, true);
        const Hit* memory = first.begin();
        for (Hit& h : first) h = Hit{&h, 3.0f, 7};
        first.Dispose();
        EXPECT_FALSE(first.IsCreated());
        EXPECT_EQ(first.Length(), 0u);

        NativeArray<Hit> again(50, a, true);
        EXPECT_EQ(again.begin(), memory) << "the released block of that size comes back";
        for (const Hit& h : again) {
            EXPECT_EQ(h.collider, nullptr);
            EXPECT_EQ(h.distance, 0.0f);
            EXPECT_EQ(h.id, 0);
        }
        NativeArray<Hit> other(50, a, true);  // while the first is taken: a block of its own
        EXPECT_NE(other.begin(), again.begin());
    }
}

TEST(NativeArrayTest, MovesHandTheBufferOverAndDisposeTwiceIsHarmless) {
    NativeArray<float> a(4, Allocator::TempJob);
    a[2] = 5.0f;
    NativeArray<float> b = std::move(a);
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(b.Length(), 4u);
    EXPECT_EQ(b[2], 5.0f);
    NativeArray<float> c(8, Allocator::Persistent);
    c = std::move(b);  // c's own buffer is released first
    EXPECT_EQ(c.Length(), 4u);
    c.Dispose();
    c.Dispose();
    EXPECT_FALSE(NativeArray<float>(0).IsCreated());
}

TEST(NativeArrayTest, SmallBuffersKeepTheirValuesThroughMoves) {
    // A query's one command and its few hits live inside the array: a move must carry them along rather
    // than leave the new array reading the old one's storage.
    std::vector<NativeArray<Hit>> kept;
    for (int n = 1; n <= 6; ++n) {
        NativeArray<Hit> a(2, Allocator::TempJob);
        a[0] = Hit{&kept, 1.0f, n};
        a[1] = Hit{nullptr, 2.0f, -n};
        kept.push_back(std::move(a));  // and the vector's growth moves the earlier ones again
        EXPECT_FALSE(a.IsCreated());
    }
    NativeArray<Hit> last(1, Allocator::Temp);
    last = std::move(kept.back());
    kept.pop_back();
    EXPECT_EQ(last[1].id, -6);
    for (int n = 1; n <= 5; ++n) {
        const NativeArray<Hit>& a = kept[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(a.Length(), 2u);
        EXPECT_EQ(a[0].collider, &kept);
        EXPECT_EQ(a[0].id, n);
        EXPECT_EQ(a[1].id, -n);
        EXPECT_EQ(a[1].distance, 2.0f);
    }
}

TEST(TempBlocksTest, BlocksTakenAtOnceNeverOverlapAcrossReuse) {
    // Sizes of several classes, past one chunk's worth in all, then half given back and taken again in
    // another order: each live block must still hold what was written to it.
    struct Held {
        unsigned char* p;
        std::size_t bytes;
        unsigned char mark;
    };
    std::vector<Held> held;
    const std::size_t sizes[] = {1, 8, 16, 17, 40, 100, 256, 1000, 4096, 5000};
    unsigned char mark = 1;
    auto take = [&](std::size_t bytes) {
        auto* p = static_cast<unsigned char*>(engine::detail::TakeBlock(bytes));
        std::memset(p, mark, bytes);
        held.push_back({p, bytes, mark});
        mark = static_cast<unsigned char>(mark % 250 + 1);
    };
    auto intact = [&] {
        for (const Held& h : held)
            for (std::size_t i = 0; i < h.bytes; ++i)
                if (h.p[i] != h.mark) return false;
        return true;
    };
    for (int round = 0; round < 20; ++round)
        for (std::size_t bytes : sizes) take(bytes);
    ASSERT_TRUE(intact());
    std::vector<Held> rest;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (i % 2 == 0)
            engine::detail::GiveBlock(held[i].p, held[i].bytes);
        else
            rest.push_back(held[i]);
    }
    held = std::move(rest);
    for (int round = 0; round < 10; ++round)
        for (std::size_t k = std::size(sizes); k-- > 0;) take(sizes[k]);
    EXPECT_TRUE(intact());
    for (const Held& h : held) engine::detail::GiveBlock(h.p, h.bytes);
}

}  // namespace
