/*
 * Runs the scale-up component on a bare object and reads the local scale as frames pass. The
 * motion starts from the scale the object has when it is enabled, so each test puts the scale in
 * place before the enable it measures.
 */
#include <gtest/gtest.h>

#include "core/ScaleUp.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using ScaleUpTest = testing_support::EngineTest;

TEST_F(ScaleUpTest, PopsWithOvershootAndEndsOnTheTargetScale) {
    auto* go = GameObject::Create("badge");
    // Kept inactive during set-up, so that the first enable already sees the start scale, target
    // and duration.
    go->SetActive(false);
    go->transform()->set_localScale({0.2f, 0.2f, 0.2f});
    auto* pop = go->AddComponent<Utilities::ScaleUp>();
    pop->scaleUpScale = {1, 1, 1};
    pop->tweenDuration = 0.5f;
    go->SetActive(true);

    float biggest = 0;
    // 40 frames at 1/60 s are about 0.67 s, past the 0.5 s duration, so the last one leaves the
    // settled scale.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        biggest = std::max(biggest, go->transform()->localScale().x);
    }
    EXPECT_GT(biggest, 1.05f) << "back ease-out overshoots";
    EXPECT_EQ(go->transform()->localScale(), (Vector3{1, 1, 1}));
}

TEST_F(ScaleUpTest, DisabledHalfWayEndsAtTheStartScaleAndPopsFromThereAgain) {
    const Vector3 start{0.2f, 0.2f, 0.2f};
    auto* go = GameObject::Create("badge");
    go->SetActive(false);
    go->transform()->set_localScale(start);
    auto* pop = go->AddComponent<Utilities::ScaleUp>();
    pop->scaleUpScale = {2, 2, 2};
    pop->tweenDuration = 1.0f;
    go->SetActive(true);

    Frames(30);
    float midway = go->transform()->localScale().x;
    EXPECT_GT(midway, start.x);
    go->SetActive(false);
    EXPECT_EQ(go->transform()->localScale(), start);
    // Long enough for the interrupted motion to have run out its full second, had it still been
    // alive.
    Frames(60);
    EXPECT_EQ(go->transform()->localScale(), start) << "the cut-off motion writes no more";

    go->SetActive(true);
    Frames(1);
    float first = go->transform()->localScale().x;
    EXPECT_GT(first, start.x);
    EXPECT_LT(first, midway) << "a fresh pop from the start scale";
    Frames(60);
    EXPECT_EQ(go->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(ScaleUpTest, ZeroDurationJumpsToTheTargetScale) {
    auto* go = GameObject::Create("badge");
    auto* pop = go->AddComponent<Utilities::ScaleUp>();  // defaults: target 1, duration 0
    go->transform()->set_localScale({3, 3, 3});
    // The component was added to an active object, so it takes this off-and-on to start a pop from
    // scale 3.
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(go->transform()->localScale(), pop->scaleUpScale);
}

}  // namespace
