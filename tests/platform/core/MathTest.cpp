#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDegrees = 0.01f) {
    float angle = Quaternion::Angle(a, b);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

TEST(MathTest, RoundToIntTakesHalvesToEven) {
    struct Case {
        float in;
        int out;
    };
    const std::vector<Case> cases{
        {10.5f, 10}, {11.5f, 12},      {-10.5f, -10},   {-11.5f, -12},   {0.5f, 0}, {1.5f, 2},
        {2.5f, 2},   {3.5f, 4},        {2.6f, 3},       {-2.6f, -3},     {2.4f, 2}, {0.0f, 0},
        {-0.5f, 0},  {0.49999997f, 0}, {1999.5f, 2000}, {2000.5f, 2000},
    };
    for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler, in, out;
    };
    const std::vector<Case> cases{
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        {{0, 360, 0}, Vector3::forward(), Vector3::forward()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

TEST(MathTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const std::vector<Case> cases{
        {{30, 45, 60}, {30, 45, 60}}, {{-30, -45, -60}, {330, 315, 300}}, {{0, 400, 0}, {0, 40, 0}},
        {{0, 0, 0}, {0, 0, 0}},       {{10, 200, 350}, {10, 200, 350}},   {{80, 10, 20}, {80, 10, 20}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_TRUE(Near(e, c.out, 0.01f)) << "from (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
    }
    // Where angles are not unique, the reading is still the same rotation and within range.
    for (Vector3 in : {Vector3{90, 30, 0}, Vector3{-90, 0, 45}, Vector3{180, 0, 0}, Vector3{120, 10, 0}}) {
        Vector3 e = Quaternion::Euler(in).eulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(in), 0.05f)) << in.x << " " << in.y;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(MathTest, LookRotation) {
    struct Case {
        Vector3 forward, up;
        Vector3 expectedEuler;
    };
    const std::vector<Case> cases{
        {Vector3::forward(), Vector3::up(), {0, 0, 0}},
        {Vector3::right(), Vector3::up(), {0, 90, 0}},
        {Vector3::back(), Vector3::up(), {0, 180, 0}},
        {{1, 0, 1}, Vector3::up(), {0, 45, 0}},
        {{0, -1, 1}, Vector3::up(), {45, 0, 0}},
        {Vector3::forward(), Vector3::right(), {0, 0, -90}},
        {{0, 0, 5}, {0, 3, 0}, {0, 0, 0}},  // lengths do not matter
        {Vector3::zero(), Vector3::up(), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.expectedEuler), 0.05f))
            << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")";
    }
    // Looking straight along the up vector still points forward where asked.
    for (Vector3 f : {Vector3::up(), Vector3::down()})
        EXPECT_TRUE(Near(Quaternion::LookRotation(f) * Vector3::forward(), f));
}

TEST(MathTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    const std::vector<Case> cases{
        {Vector3::forward(), Vector3::right(), 90}, {Vector3::right(), Vector3::up(), 90},
        {Vector3::up(), Vector3::up(), 0},          {Vector3::forward(), Vector3::back(), 180},
        {Vector3::right(), Vector3::left(), 180},   {{1, 1, 0}, {0, 2, 0}, 45},
        {Vector3::up(), Vector3::down(), 180},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()))
            << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ")";
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), c.angle, 0.05f);
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(MathTest, SlerpClampsAndTakesTheShortWay) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    const std::vector<Case> cases{
        {{0, 0, 0}, {0, 90, 0}, 0.5f, {0, 45, 0}},      {{0, 0, 0}, {0, 90, 0}, 0.0f, {0, 0, 0}},
        {{0, 0, 0}, {0, 90, 0}, 1.0f, {0, 90, 0}},      {{0, 0, 0}, {0, 90, 0}, 2.0f, {0, 90, 0}},
        {{0, 0, 0}, {0, 90, 0}, -1.0f, {0, 0, 0}},      {{0, 10, 0}, {0, 350, 0}, 0.5f, {0, 0, 0}},
        {{0, 0, 0}, {0, 170, 0}, 0.25f, {0, 42.5f, 0}},
    };
    for (const auto& c : cases) {
        Quaternion a = Quaternion::Euler(c.a), b = Quaternion::Euler(c.b);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(c.expected), 0.05f))
            << c.a.y << " -> " << c.b.y << " at " << c.t;
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, c.t),
                                 Quaternion::Lerp(a, b, std::clamp(c.t, 0.0f, 1.0f)), 0.001f));
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30),
                     Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 20, 0), 30),
                     Quaternion::Euler(0, 20, 0)));
}

TEST(MathTest, MoveTowards) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const std::vector<Case> cases{
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 10, 10}, {0, 10, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;

    struct VCase {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    const std::vector<VCase> vcases{
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},    {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},         {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
        {{0, 0, 0}, {3, 4, 0}, -1, {-0.6f, -0.8f, 0}},
    };
    for (const auto& c : vcases)
        EXPECT_TRUE(Near(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected));
}

TEST(MathTest, SmoothDampApproachesWithoutOvershootAndHonoursMaxSpeed) {
    struct Case {
        float from, to, smoothTime, maxSpeed, dt;
    };
    const std::vector<Case> cases{
        {0, 10, 0.3f, Mathf::Infinity, 1.0f / 60},
        {10, -5, 0.1f, Mathf::Infinity, 1.0f / 30},
        {0, 100, 1.0f, 20.0f, 1.0f / 60},
        {0, 1, 0.0f, Mathf::Infinity, 1.0f / 60},  // a zero smooth time still behaves
    };
    for (const auto& c : cases) {
        float v = 0, x = c.from;
        float dir = c.to > c.from ? 1.0f : -1.0f;
        float seconds =
            std::max(10.0f * c.smoothTime, std::fabs(c.to - c.from) / std::min(c.maxSpeed, 1e9f) * 3.0f);
        int frames = static_cast<int>(seconds / c.dt) + 2;
        for (int i = 0; i < frames; ++i) {
            float prev = x;
            x = Mathf::SmoothDamp(x, c.to, v, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_GE((x - prev) * dir, -1e-5f) << "moved backwards at frame " << i;
            ASSERT_LE((x - c.to) * dir, 1e-5f) << "overshot at frame " << i;
            ASSERT_LE(std::fabs(x - prev) / c.dt, c.maxSpeed * 1.01f + 1e-3f) << "too fast at frame " << i;
        }
        EXPECT_NEAR(x, c.to, 1e-2f) << c.from << " -> " << c.to;
    }
    // A step far longer than the smoothing lands next to the target, not past it.
    float v = 0;
    float landed = Mathf::SmoothDamp(0, 10, v, 0.1f, Mathf::Infinity, 10.0f);
    EXPECT_NEAR(landed, 10.0f, 1e-2f);
    EXPECT_LE(landed, 10.0f);
    // Starting with a velocity that would carry it past the target stops it on the target, at rest.
    v = 100;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, v, 0.3f, Mathf::Infinity, 0.1f), 10.0f);
    EXPECT_EQ(v, 0.0f);
    // No time passing changes nothing and makes no NaN.
    v = 0;
    float same = Mathf::SmoothDamp(3, 10, v, 0.5f, Mathf::Infinity, 0.0f);
    EXPECT_EQ(same, 3.0f);
    EXPECT_FALSE(std::isnan(v));

    Vector3 vel{};
    Vector3 p{};
    for (int i = 0; i < 600; ++i)
        p = Vector3::SmoothDamp(p, {3, 4, 0}, vel, 0.2f, Mathf::Infinity, 1.0f / 60);
    EXPECT_TRUE(Near(p, {3, 4, 0}, 1e-3f));
    vel = {30, 40, 0};
    EXPECT_TRUE(
        Near(Vector3::SmoothDamp({2.9f, 3.9f, 0}, {3, 4, 0}, vel, 0.3f, Mathf::Infinity, 0.1f), {3, 4, 0}));
    EXPECT_TRUE(Near(vel, {0, 0, 0}));
}

TEST(MathTest, NormalizingTinyVectorsGivesZero) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    const std::vector<Case> cases{
        {{1e-5f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 3, 4}, {0, 0.6f, 0.8f}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.v.normalized(), c.expected));
}

TEST(MathTest, AngleHelpers) {
    struct Case {
        float a, b, delta;
    };
    const std::vector<Case> cases{
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 190, -170}, {-720, 30, 30}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " " << c.b;
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 5), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
