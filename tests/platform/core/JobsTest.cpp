#include "platform/core/Jobs.h"

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
