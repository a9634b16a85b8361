#include "platform/motion/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/alloc/AllocCounter.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using TweenTest = EngineTest;

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TweenPathTest, CatmullRomPassesThroughEveryWaypointAtItsShareOfTheCurve) {
    const PathPoints wps{{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, 4, -2}, {6, 0, 0}};
    detail::TweenPath path(PathType::CatmullRom, wps, 10);
    const float n = static_cast<float>(wps.size() - 1);
    for (std::size_t i = 0; i < wps.size(); ++i)
        ExpectNear(path.PointAt(static_cast<float>(i) / n), wps[i], 1e-4f);
    EXPECT_GT(path.length(), 0.0f);
}

TEST(TweenPathTest, LengthTableGivesNearlyConstantSpeed) {
    // The pickup arc: start, the raised midpoint twice, the landing point.
    const Vector3 p0{0, 0, 0}, m{0.75f, 2, 0.5f}, target{1.5f, 0.5f, 1};
    detail::TweenPath path(PathType::CatmullRom, {p0, m, m, target}, 10);
    const int samples = 40;
    std::vector<float> steps;
    Vector3 prev = path.PointAtLength(0);
    for (int i = 1; i <= samples; ++i) {
        Vector3 p = path.PointAtLength(static_cast<float>(i) / samples);
        steps.push_back(Vector3::Distance(p, prev));
        prev = p;
    }
    auto [lo, hi] = std::minmax_element(steps.begin(), steps.end());
    const float expected = path.length() / samples;
    EXPECT_NEAR(*lo, expected, expected * 0.15f);
    EXPECT_NEAR(*hi, expected, expected * 0.15f);
    ExpectNear(path.PointAtLength(1), target, 1e-5f);
    ExpectNear(path.PointAtLength(0), p0, 1e-5f);
}

TEST_F(TweenTest, PathTweenPassesThroughItsWaypointsAndEndsOnTheTarget) {
    auto* go = GameObject::Create("coin");
    const Vector3 p0{0, 0, 0}, m{0.75f, 2, 0.5f}, target{1.5f, 0.5f, 1};
    go->transform()->set_position(p0);
    int completed = 0;
    Vector3 atCompletion{};
    Tween::MovePath(go->transform(), {p0, m, m, target}, 0.5f, PathType::CatmullRom, 10).OnComplete([&] {
        ++completed;
        atCompletion = go->transform()->position();
    });
    float closestToMid = 1e9f;
    Vector3 first{};
    for (int i = 0; i < 520; ++i) {  // a little past 0.5 s: float frame times do not sum exactly
        Frames(1, 0.001f);
        if (i == 0) first = go->transform()->position();
        closestToMid = std::min(closestToMid, Vector3::Distance(go->transform()->position(), m));
    }
    EXPECT_NE(first, p0) << "the first update already advances by its delta";
    EXPECT_LT(closestToMid, 0.02f);
    EXPECT_EQ(go->transform()->position(), target);
    EXPECT_EQ(atCompletion, target) << "the end value is written before the callback";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PathStartsFromTheCurrentPositionWhenTheWaypointsDoNot) {
    auto* go = GameObject::Create("mover");
    go->transform()->set_position({0, 0, 0});
    Tween::MovePath(go->transform(), {{10, 0, 0}, {10, 0, 10}}, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    ExpectNear(go->transform()->position(), {10, 0, 0}, 1e-4f);  // half of 20 units of straight path
    Frames(1, 0.25f);
    ExpectNear(go->transform()->position(), {10, 0, 5}, 1e-4f);
}

TEST_F(TweenTest, ScaleUsesOutQuadByDefaultAndStartsLazily) {
    auto* go = GameObject::Create("pickup");
    go->transform()->set_localScale({0, 0, 0});
    Tween::ScaleTo(go->transform(), {1, 1, 1}, 1.0f);
    go->transform()->set_localScale({0.2f, 0.2f, 0.2f});  // before the first update: becomes the start
    Frames(2, 0.25f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.2f + 0.8f * 0.75f, 1e-5f);
    Frames(2, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
}

TEST_F(TweenTest, TimeScaleZeroSkipsStartUpAndProgress) {
    auto* go = GameObject::Create("pickup");
    Time::set_timeScale(0);
    Tween::ScaleTo(go->transform(), {2, 2, 2}, 1.0f).SetEase(Ease::Linear);
    Frames(3, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    go->transform()->set_localScale({0, 0, 0});  // still not started: this is where it will start from
    Time::set_timeScale(1);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
    Time::set_timeScale(0);
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.5f);
}

TEST_F(TweenTest, KillStopsEveryTweenOfTheTargetWithoutCompleting) {
    auto* coin = GameObject::Create("coin");
    auto* other = GameObject::Create("other");
    int completed = 0;
    Tween::MovePath(coin->transform(), {{0, 0, 0}, {0, 2, 1}, {0, 2, 1}, {0, 0, 2}}, 0.5f,
                    PathType::CatmullRom)
        .OnComplete([&] { ++completed; });
    Tween::ScaleTo(coin->transform(), {0.5f, 0.5f, 0.5f}, 0.3f).OnComplete([&] { ++completed; });
    auto keep = Tween::ScaleTo(other->transform(), {3, 3, 3}, 1.0f);
    Frames(1, 0.1f);
    const Vector3 pos = coin->transform()->position(), scale = coin->transform()->localScale();
    EXPECT_EQ(Tween::Kill(coin->transform()), 2);
    Frames(5, 0.1f);
    EXPECT_EQ(coin->transform()->position(), pos);
    EXPECT_EQ(coin->transform()->localScale(), scale);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tween::Kill(coin->transform()), 0);

    // Killing with complete snaps to the end and runs the callback.
    keep.OnComplete([&] { ++completed; });
    EXPECT_EQ(Tween::Kill(other->transform(), true), 1);
    EXPECT_EQ(other->transform()->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
    auto* go = GameObject::Create("pickup");
    int completed = 0;
    auto h = Tween::ScaleTo(go->transform(), {2, 2, 2}, 0.5f).OnComplete([&] { ++completed; });
    Tween::MovePath(go->transform(), {{0, 0, 0}, {1, 1, 1}}, 0.5f, PathType::CatmullRom);
    Frames(1, 0.1f);
    Object::Destroy(go);
    Frames(10, 0.1f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

class LateCreator : public Component {
public:
    Transform* target = nullptr;
    void Update() override {
        if (std::exchange(target, nullptr))
            Tween::ScaleTo(transform(), {2, 2, 2}, 1.0f).SetEase(Ease::Linear);
    }
};

TEST_F(TweenTest, ATweenCreatedAfterTheDriverRanStartsNextFrame) {
    auto* early = GameObject::Create("early");
    Tween::ScaleTo(early->transform(), {1, 1, 1}, 1.0f);  // brings the driver up first
    auto* go = GameObject::Create("late");
    auto* creator = go->AddComponent<LateCreator>();
    Frames(1, 0.25f);
    creator->target = go->transform();
    Frames(1, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), Vector3::one());
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.25f);
}

TEST_F(TweenTest, TweensSurviveSceneLoads) {
    rt().RegisterScene(1, "Level", [](Scene&) {});
    auto* go = GameObject::Create("keeper");
    Object::DontDestroyOnLoad(go);
    auto h = Tween::ScaleTo(go->transform(), {2, 2, 2}, 1.0f);
    Frames(1, 0.25f);
    SceneManager::LoadScene(1);
    Frames(2, 0.25f);
    EXPECT_TRUE(h.IsActive());
    Frames(2, 0.25f);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, AfterPrepareStartingTweensAllocatesNothing) {
    {  // a first run leaves the engine's recycled blocks warm, as earlier scenes of a game do
        auto* go = GameObject::Create("warm");
        Tween::MovePath(go->transform(), {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {1, 0, 0}}, 0.5f,
                        PathType::CatmullRom);
        Tween::ScaleTo(go->transform(), {2, 2, 2}, 0.5f);
        Frames(60);
    }
    Runtime::Reset();
    Tween::Prepare(16);
    std::vector<Transform*> coins;
    for (int i = 0; i < 8; ++i) coins.push_back(GameObject::Create("coin")->transform());
    Frames(1);
    const std::uint64_t allocations = testing_support::AllocationsDuring([&] {
        for (Transform* t : coins) {
            Tween::MovePath(t, {{0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {1, 0, 0}}, 0.5f, PathType::CatmullRom);
            Tween::ScaleTo(t, {2, 2, 2}, 0.5f);
        }
    });
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(Tween::ActiveCount(), 16);
    Frames(60);
    EXPECT_EQ(coins.back()->position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(coins.back()->localScale(), (Vector3{2, 2, 2}));
}

}  // namespace
