#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

// Seeds whose first draw is exactly an end of the range (found by search once).
constexpr std::uint64_t kSeedFirstDrawIsOne = 10234613;
constexpr std::uint64_t kSeedFirstDrawIsZero = 9078256;

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    struct Case {
        std::uint64_t seed;
        float min, max, expected;
    };
    const std::vector<Case> cases{
        {kSeedFirstDrawIsOne, 0.0f, 1.0f, 1.0f},    {kSeedFirstDrawIsZero, 0.0f, 1.0f, 0.0f},
        {kSeedFirstDrawIsOne, 2.0f, 5.0f, 5.0f},    {kSeedFirstDrawIsZero, 2.0f, 5.0f, 2.0f},
        {kSeedFirstDrawIsOne, -3.0f, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        Random::InitState(c.seed);
        EXPECT_EQ(Random::Range(c.min, c.max), c.expected) << c.min << ".." << c.max << " seed " << c.seed;
    }
    Random::InitState(kSeedFirstDrawIsOne);
    EXPECT_EQ(Random::value(), 1.0f);
}

TEST(RandomTest, FloatRangesStayInside) {
    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(3.25f, 3.25f), 3.25f);
}

TEST(RandomTest, IntRangesExcludeTheMaximumAndGiveTheMinimumWhenEqual) {
    struct Case {
        int min, max;
        std::set<int> values;
    };
    const std::vector<Case> cases{
        {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}}, {5, 6, {5}}, {7, 7, {7}}, {0, 1, {0}},
    };
    Random::InitState(42);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Random::Range(0.0f, 100.0f) + static_cast<float>(Random::Range(0, 1000)));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomTest, UnitShapes) {
    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-5f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-5f);
        Quaternion q = Random::rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-4f);
    }
}

}  // namespace
