#include "ui/GasBar.h"

#include "tests/ui/HudFixture.h"

namespace hud_test {
namespace {

class GasBarTest : public HudTest {
protected:
    /// The gauge laid out as the HUD has it; Start runs on the next frame.
    void MakeGauge(bool tutorial = false) {
        auto* root = engine::GameObject::Create("GasBar");
        root->SetActive(false);
        gauge = root->AddComponent<GasBar>();
        gauge->isTutorial = tutorial;
        bar = AddChild<engine::PercentProgressBar>(root, 1, "Bar");
        label = AddChild<engine::Text>(bar->gameObject(), 2, "Label");
        warning = AddChild<engine::GameObject>(root, 3, "Warning");
        warning->SetActive(false);
        root->SetActive(true);
        Frames(1);
    }
    void Spend(float amount, int times = 1) {
        for (int i = 0; i < times; ++i) Managers::EventManager::Instance()->ONOnSpendGas(amount);
    }

    GasBar* gauge = nullptr;
    engine::PercentProgressBar* bar = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* warning = nullptr;
};

TEST_F(GasBarTest, FillsFromTheGasStatOrItsMaximumOnTheTutorialLevel) {
    struct Case {
        bool tutorial;
        const char* afterSpendingForty;
    };
    for (Case c : {Case{false, "50"}, Case{true, "75"}}) {  // 40 of 80, 40 of 160
        SCOPED_TRACE(c.tutorial ? "tutorial" : "level");
        engine::Runtime::Reset();
        engine::Storage::Close();
        MakeStats({80, 120, 160});
        MakeGauge(c.tutorial);
        EXPECT_FLOAT_EQ(bar->value(), 1.0f);
        EXPECT_EQ(label->text, "100");
        Spend(40);
        EXPECT_EQ(label->text, c.afterSpendingForty);
    }
}

TEST_F(GasBarTest, StandstillSpendsLowerTheLabelByOneEveryTenSteps) {
    MakeStats({100});
    MakeGauge();
    Spend(0.1f, 10);
    EXPECT_EQ(label->text, "99");
    Spend(0.1f, 10);
    EXPECT_EQ(label->text, "98");
    EXPECT_NEAR(bar->value(), 0.98f, 1e-4f);
}

TEST_F(GasBarTest, WarningBlinksOnlyOnceTheShareFallsBelowAFifth) {
    MakeStats({100});
    MakeGauge();
    Spend(80);  // exactly a fifth left
    Frames(60);
    EXPECT_FALSE(warning->activeSelf());

    Spend(0.5f);
    std::vector<bool> seen;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != warning->activeSelf()) seen.push_back(warning->activeSelf());
    }
    // 1.5 s of blinking at 0.25 s per toggle: shown first, then about six toggles in all.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_TRUE(seen[0]);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
}

TEST_F(GasBarTest, RunsDryOnceWhenASpendGoesBelowZero) {
    MakeStats({100});
    MakeGauge();
    Spend(99.95f);
    Spend(0.1f);  // 0.05 -> -0.05
    EXPECT_EQ(recorder->outOfGas, 1);
    EXPECT_EQ(label->text, "0");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    Spend(5.0f, 3);
    EXPECT_EQ(recorder->outOfGas, 1);
    EXPECT_EQ(label->text, "0");
}

TEST_F(GasBarTest, ATankThatLandsOnZeroEmptiesOnTheNextSpend) {
    MakeStats({100});
    MakeGauge();
    Spend(100.0f);
    EXPECT_EQ(recorder->outOfGas, 0);
    EXPECT_EQ(label->text, "0");
    Spend(0.1f);
    EXPECT_EQ(recorder->outOfGas, 1);
}

TEST_F(GasBarTest, AZeroGasStatRunsDryOnTheFirstSpend) {
    MakeStats({0});
    MakeGauge();
    EXPECT_EQ(label->text, "0");  // an empty tank, not 0/0
    Spend(0.1f);
    EXPECT_EQ(recorder->outOfGas, 1);
}

TEST_F(GasBarTest, SpendsBeforeTheTankIsFilledAreIgnored) {
    MakeStats({100});
    auto* root = engine::GameObject::Create("GasBar");
    root->AddComponent<GasBar>();
    // Start has not run yet: nothing subscribed, nothing filled, nothing raised.
    Spend(500.0f);
    Frames(1);
    EXPECT_EQ(recorder->outOfGas, 0);
    Spend(50.0f);
    EXPECT_EQ(recorder->outOfGas, 0);
}

}  // namespace
}  // namespace hud_test
