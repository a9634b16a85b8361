#include "ui/ShineMovement.h"

#include <gtest/gtest.h>

#include "platform/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vector3;

class ShineMovementTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = engine::GameObject::Create("Shine");
        go->transform()->set_localPosition({10, 5, 0});
        go->AddComponent<engine::RectTransform>();
        image = go->AddComponent<engine::Image>();
        image->set_enabled(false);
        shine = go->AddComponent<ShineMovement>();
        shine->moveDuration = 0.5f;
        Step(1);
    }
    /// Frames of 1/64 s, exact in binary, so that sweeps end on whole frames.
    void Step(int frames) { Frames(frames, 1.0f / 64.0f); }
    float X() const { return shine->transform()->localPosition().x; }

    engine::Image* image = nullptr;
    ShineMovement* shine = nullptr;
};

TEST_F(ShineMovementTest, SweepsRightWithAnEaseOutRestsTwoSecondsAndStartsOver) {
    shine->StartMovement();
    EXPECT_TRUE(image->enabled()) << "shown as the sweep starts";
    EXPECT_FLOAT_EQ(X(), 10.0f);
    Step(16);  // a quarter second into the sweep: three quarters of the way
    EXPECT_NEAR(X(), 10.0f + 800.0f * 0.75f, 1.0f);
    Step(19);
    EXPECT_NEAR(X(), 810.0f, 1.0f);
    EXPECT_EQ(shine->transform()->localPosition().y, 5.0f);
    Step(64 * 2 - 8);  // resting at the far end
    EXPECT_NEAR(X(), 810.0f, 1.0f);
    Step(12);
    EXPECT_LT(X(), 400.0f) << "jumped back for the next sweep";
}

TEST_F(ShineMovementTest, StoppedDuringItsRestItStaysHiddenAndARestartSweepsOnFromThere) {
    shine->StartMovement();
    Step(40);
    shine->StopMovement();
    EXPECT_FALSE(image->enabled());
    Step(64 * 3);
    EXPECT_NEAR(X(), 810.0f, 1.0f);
    EXPECT_FALSE(image->enabled()) << "no later sweep shows it again";

    shine->StartMovement();
    EXPECT_TRUE(image->enabled());
    Step(40);
    EXPECT_NEAR(X(), 1610.0f, 1.0f) << "the far end became the new start";
}

TEST_F(ShineMovementTest, AStopBeforeAnyStartHidesTheShine) {
    image->set_enabled(true);
    shine->StopMovement();
    EXPECT_FALSE(image->enabled());
}

}  // namespace
