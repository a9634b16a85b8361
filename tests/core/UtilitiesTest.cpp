/*
 * Checks small helper functions against values worked out in advance. The easing curves are
 * sampled at fixed points and then scanned for their turning points. The shuffle is compared with
 * a second generator that has the same seed and must make the same draws, so the order and number
 * of draws matter as much as the result. The camera helper is run in a fresh engine on objects at
 * several places, which must all end up with one rotation.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "core/Easings.h"
#include "core/PelkUtils.h"
#include "core/TransformExtensions.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// ---- easings ----

struct EaseCase {
    const char* what;
    float got;
    float want;
    float tolerance;
};

// The two families order their arguments differently. QuadEaseOut takes time, start, change and
// duration, so (2, 3, 4, 2) ends at 3 + 4 = 7. The back curves take start, end, progress from 0 to
// 1, and overshoot. Peaks and dips get the wider 2e-3 because their positions and heights are
// rounded.
TEST(EasingsTest, EndPointsMidPointsAndOvershoots) {
    const EaseCase cases[] = {
        {"quad start", Easings::QuadEaseOut(0, 3, 4, 2), 3, 0},
        {"quad end", Easings::QuadEaseOut(2, 3, 4, 2), 7, 1e-6f},
        {"quad half", Easings::QuadEaseOut(0.5f, 0, 1, 1), 0.75f, 1e-6f},
        {"quad past the end turns back", Easings::QuadEaseOut(2, 0, 1, 1), 0, 1e-6f},
        {"quad negative change", Easings::QuadEaseOut(0.5f, 1, -1, 1), 0.25f, 1e-6f},
        {"out-back start", Easings::easeOutBack(0, 1, 0, 1.5f), 0, 1e-6f},
        {"out-back end", Easings::easeOutBack(0, 1, 1, 1.5f), 1, 1e-6f},
        {"out-back end, overshoot 1", Easings::easeOutBack(0, 1, 1, 1), 1, 1e-6f},
        {"out-back peak, overshoot 1", Easings::easeOutBack(0, 1, 0.58f, 1), 1.100f, 2e-3f},
        {"out-back peak, overshoot 1.5", Easings::easeOutBack(0, 1, 0.52f, 1.5f), 1.195f, 2e-3f},
        {"in-back start", Easings::easeInBack(0, 1, 0, 1.5f), 0, 1e-6f},
        {"in-back end", Easings::easeInBack(0, 1, 1, 1.5f), 1, 1e-6f},
        {"in-back dip, overshoot 1", Easings::easeInBack(0, 1, 0.42f, 1), -0.100f, 2e-3f},
        {"in-back dip, overshoot 1.5", Easings::easeInBack(0, 1, 0.48f, 1.5f), -0.195f, 2e-3f},
        {"out-back reversed start", Easings::easeOutBack(1, 0, 0, 1.5f), 1, 1e-6f},
        {"out-back reversed end", Easings::easeOutBack(1, 0, 1, 1.5f), 0, 1e-6f},
        {"out-back reversed undershoot", Easings::easeOutBack(1, 0, 0.52f, 1.5f), -0.195f, 2e-3f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
}

// The in curve is the out curve turned about its middle: a dip of -0.100 at 0.42 answers a peak of
// 1 + 0.100 at 1 - 0.42 = 0.58. Changing one column therefore means changing its partner.
TEST(EasingsTest, BackCurvesTurnWhereExpected) {
    struct Turn {
        float overshoot, outPeak, outAt, inDip, inAt;
    };
    const Turn turns[] = {{1.0f, 1.100f, 0.58f, -0.100f, 0.42f}, {1.5f, 1.195f, 0.52f, -0.195f, 0.48f}};
    for (const auto& t : turns) {
        // Starting the dip at 0 means that just values below the start of the curve count as a
        // dip. The strict comparisons keep the first of equal samples.
        float peak = 0, peakAt = 0, dip = 0, dipAt = 0;
        // Counting in whole steps reaches both 0 and 1 without adding up rounding errors. One step
        // is 0.001, so the 0.01 allowed for a position is ten samples.
        for (int i = 0; i <= 1000; ++i) {
            float v = i / 1000.0f;
            if (float o = Easings::easeOutBack(0, 1, v, t.overshoot); o > peak) peak = o, peakAt = v;
            if (float n = Easings::easeInBack(0, 1, v, t.overshoot); n < dip) dip = n, dipAt = v;
        }
        EXPECT_NEAR(peak, t.outPeak, 1e-3f) << t.overshoot;
        EXPECT_NEAR(peakAt, t.outAt, 0.01f) << t.overshoot;
        EXPECT_NEAR(dip, t.inDip, 1e-3f) << t.overshoot;
        EXPECT_NEAR(dipAt, t.inAt, 0.01f) << t.overshoot;
    }
}

// ---- shuffle ----

// The draws a shuffle of n elements makes: bounds n, n - 1, ..., 2 from the shared generator.
std::vector<int> ExpectedShuffle(Rng& r, std::vector<int> v) {
    // The generator comes by reference, so its sequence moves on for the caller, while the vector
    // is a copy. With n = 3 and a draw of 0, {a, b, c} becomes {c, b, a}; the next draw has bound
    // 2 and leaves the last place alone. A draw equal to the new n swaps an element with itself.
    for (std::size_t n = v.size(); n > 1;) {
        auto k = r.Below(static_cast<std::uint32_t>(n));
        --n;
        std::swap(v[k], v[n]);
    }
    return v;
}

TEST(PelkUtilsTest, ShuffleDrawsFromTheEndWithShrinkingBoundsAndContinuesTheSequence) {
    // Both generators start from one seed and must stay in step. A draw made for the empty or the
    // one-element vector would shift the sequence and break the comparison of ten elements below.
    PelkUtils::Seed(1234);
    Rng mirror(1234);

    std::vector<int> empty;
    std::vector<int> one{7};
    PelkUtils::Shuffle(empty);
    PelkUtils::Shuffle(one);  // neither draws
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> ten(10);
    std::iota(ten.begin(), ten.end(), 0);
    // The expected order is taken first, because Shuffle then reorders the same vector in place.
    auto want = ExpectedShuffle(mirror, ten);
    PelkUtils::Shuffle(ten);
    EXPECT_EQ(ten, want);

    std::vector<int> second{0, 1, 2, 3, 4};
    auto want2 = ExpectedShuffle(mirror, second);
    PelkUtils::Shuffle(second);
    EXPECT_EQ(second, want2) << "the second shuffle continues the same sequence";
}

// The fixed seed makes the counts repeatable. Three letters have 6 orderings, so 6000 runs give
// about 1000 each, and 6000 / 6 / 5 = 200 either way is accepted.
TEST(PelkUtilsTest, EveryOrderingIsAboutEquallyLikely) {
    PelkUtils::Seed(99);
    std::map<std::string, int> counts;
    constexpr int kRuns = 6000;
    for (int i = 0; i < kRuns; ++i) {
        std::string s = "abc";
        PelkUtils::Shuffle(s);
        ++counts[s];
    }
    // An ordering that did not come up has no entry in the map, so the loop below could not notice
    // it; the size check does.
    ASSERT_EQ(counts.size(), 6u);
    for (auto& [order, n] : counts) EXPECT_NEAR(n, kRuns / 6, kRuns / 6 / 5) << order;

    int swapped = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::array<int, 2> pair{0, 1};
        PelkUtils::Shuffle(pair);
        swapped += pair[0] == 1;
    }
    // Half of 6000 is 3000, with 300 allowed either way.
    EXPECT_NEAR(swapped, kRuns / 2, kRuns / 20);
}

// ---- look at camera ----

using LookAtCameraTest = testing_support::EngineTest;

// The object takes over the camera's direction instead of turning towards the camera's position,
// so one rotation must fit every place, including one a single unit from the camera.
TEST_F(LookAtCameraTest, FacesTheWayTheCameraLooksWhereverItStands) {
    auto* camGo = GameObject::Create("camera");
    camGo->transform()->SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(35, 20, 0));
    auto* cam = camGo->AddComponent<Camera>();

    const Vector3 places[] = {{0, 0, 0}, {15, -3, 40}, {-8, 2, 1}, {0, 10, -9}};
    Quaternion first;
    for (std::size_t i = 0; i < std::size(places); ++i) {
        auto* bar = GameObject::Create("bar");
        bar->transform()->set_position(places[i]);
        TransformExtensions::LookAtCamera(bar->transform(), cam);
        Vector3 f = bar->transform()->forward(), cf = cam->transform()->forward();
        // Matching forward vectors still leave the roll open. The check on up rules out an
        // upside-down result, and the angle to the first rotation rules out a roll that depends on
        // the place.
        EXPECT_NEAR(Vector3::Dot(f, cf), 1.0f, 1e-5f) << i;
        EXPECT_GT(bar->transform()->up().y, 0.0f) << "upright, " << i;
        if (i == 0)
            first = bar->transform()->rotation();
        else
            EXPECT_NEAR(Quaternion::Angle(first, bar->transform()->rotation()), 0.0f, 1e-2f) << i;
        EXPECT_NEAR(Vector3::Distance(bar->transform()->position(), places[i]), 0.0f, 1e-5f)
            << "only the rotation turns";
    }
}

}  // namespace
