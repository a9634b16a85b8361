#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, StraightLinesHoldTheirEndsOutsideTheKeys) {
    AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 0);
    const float cases[][2] = {{-1, 1}, {0, 1}, {0.5f, 0.75f}, {1, 0.5f}, {1.5f, 0.25f}, {2, 0}, {9, 0}};
    for (auto [t, v] : cases) EXPECT_NEAR(line.Evaluate(t), v, 1e-5f) << t;
    EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::infinity()), 0.0f);
}

TEST(AnimationCurveTest, FlatTangentsEaseBetweenKeysAndKeysSortByTime) {
    AnimationCurve curve{{1, 10, 0, 0}, {0, 0, 0, 0}};
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(0.25f), 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-4f) << "smoothstep";
    EXPECT_EQ(curve.AddKey({0.5f, 20, 0, 0}), 1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 20, 1e-5f);
}

TEST(AnimationCurveTest, EmptySingleAndSteppedCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ((AnimationCurve{{2, 7, 0, 0}}).Evaluate(-5), 7.0f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0, 1, 0, inf}, {1, 3, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 1, 0.4f).Evaluate(0.3f), 0.4f);
}

}  // namespace
