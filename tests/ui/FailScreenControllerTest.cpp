#include "ui/FailScreenController.h"

#include <gtest/gtest.h>

#include "platform/sdk/Haptics.h"
#include "tests/ui/EndScreenFixture.h"

namespace screens_test {
namespace {

using FailScreenControllerTest = EndScreenTest;

TEST_F(FailScreenControllerTest, TheFirstFailureSetsItsTextsAndOpensTheScreenOnce) {
    struct Case {
        void (Managers::EventManager::*first)();
        void (Managers::EventManager::*second)();
        const char* header;
        const char* body;
    } cases[] = {
        {&Managers::EventManager::ONOnOutOfGas, &Managers::EventManager::ONOnOutOfLife, "OUT OF GAS",
         "Upgrade your gas tank to drive longer!"},
        {&Managers::EventManager::ONOnOutOfLife, &Managers::EventManager::ONOnOutOfGas, "YOU DIED",
         "Upgrade your vehicle to make it stronger!"},
    };
    for (const Case& c : cases) {
        engine::SceneManager::LoadSceneImmediate(kLevel);
        Step(1);
        const int warnings = engine::Haptics::PlayedCount(engine::HapticPreset::Warning);
        (Hub()->*c.first)();
        (Hub()->*c.second)();
        Hub()->OnONLevelEnd(false);
        EXPECT_EQ(fail.header->text, c.header);
        EXPECT_EQ(fail.body->text, c.body);
        EXPECT_TRUE(fail.group->interactable);
        EXPECT_TRUE(fail.group->blocksRaycasts);
        EXPECT_EQ(economy_test::LastOneShot(Managers::AudioManager::Instance()->extraSfxSource), "fail");
        EXPECT_EQ(engine::Haptics::PlayedCount(engine::HapticPreset::Warning), warnings + 1) << "opened once";
    }
}

TEST_F(FailScreenControllerTest, FadesPopsPaysTheRewardThenShowsTheUpgradeAndTryAgainButtons) {
    AFinishedRun();
    const float t0 = engine::Time::time();
    Hub()->ONOnOutOfGas();
    const float faded = StepUntil([&] { return fail.group->alpha() >= 1.0f; });
    EXPECT_NEAR(faded - t0, 0.35f, 2.5f * kDt);
    const float grows = StepUntil([&] { return fail.panel->localScale().x > 0.0f; });
    EXPECT_NEAR(grows - t0, 0.85f, 2.5f * kDt);
    const float full = StepUntil([&] { return fail.panel->localScale() == engine::Vector3::one(); });
    EXPECT_NEAR(full - t0, 1.2f, 2.5f * kDt);

    StepUntil([&] { return !payments.empty(); });
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].amount, 4) << "the run is paid as a won one is";
    EXPECT_TRUE(payments[0].isIncrement);
    const float r = payments[0].at;
    EXPECT_EQ(fail.price->text, "0");
    const float revive = StepUntil([&] { return fail.revive->gameObject()->activeSelf(); });
    EXPECT_NEAR(revive - r, 1.0f, 2.5f * kDt);
    EXPECT_TRUE(fail.shine->GetComponent<engine::Image>()->enabled()) << "its shine sweeps";
    EXPECT_FALSE(fail.tryAgain->gameObject()->activeSelf());
    const float tryAgain = StepUntil([&] { return fail.tryAgain->gameObject()->activeSelf(); });
    EXPECT_NEAR(tryAgain - r, 1.75f, 2.5f * kDt);
}

TEST_F(FailScreenControllerTest, TheUpgradeButtonOpensTheGarageForFree) {
    Hub()->ONOnOutOfLife();
    StepUntil([&] { return fail.revive->gameObject()->activeSelf(); });
    const int coins = ResourceManager::Instance()->GetCurrentCoin();
    fail.revive->Click();
    Step(2);
    EXPECT_EQ(ActiveIndex(), kGarage);
    EXPECT_EQ(Managers::GameManager::Instance()->lastGameScene(), kLevel) << "the level to come back to";
    EXPECT_EQ(ResourceManager::Instance()->GetCurrentCoin(), coins);
}

TEST_F(FailScreenControllerTest, TryAgainReloadsTheLevelAndSilencesBothButtons) {
    Hub()->ONOnOutOfGas();
    StepUntil([&] { return fail.tryAgain->gameObject()->activeSelf(); });
    const FailScreen old = fail;
    old.tryAgain->Click();
    EXPECT_FALSE(old.cavity->activeSelf());
    EXPECT_FALSE(old.tryAgain->gameObject()->activeSelf());
    EXPECT_EQ(old.revive->onClick.listenerCount(), 0);
    EXPECT_EQ(old.tryAgain->onClick.listenerCount(), 0);
    old.revive->Click();  // still on screen until the reload happens
    Step(2);
    EXPECT_EQ(ActiveIndex(), kLevel);
    EXPECT_EQ(levelLoads, 2) << "reloaded, not sent to the garage";
}

TEST_F(FailScreenControllerTest, AfterASuccessALateFailureOpensNothing) {
    Hub()->OnONLevelEnd(true);
    Hub()->ONOnOutOfGas();
    Hub()->ONOnOutOfLife();
    Step(300);
    EXPECT_EQ(fail.header->text, "scene header");
    EXPECT_EQ(fail.body->text, "scene body");
    EXPECT_FALSE(fail.revive->gameObject()->activeSelf());
    EXPECT_EQ(economy_test::LastOneShot(Managers::AudioManager::Instance()->extraSfxSource), "");
}

TEST_F(FailScreenControllerTest, AFailedLevelEndFromTheHubOpensItWithTheScenesTextsAndNoSuccess) {
    AFinishedRun();
    Hub()->OnONLevelEnd(false);
    StepUntil([&] { return fail.tryAgain->gameObject()->activeSelf(); });
    EXPECT_TRUE(fail.tryAgain->gameObject()->activeSelf());
    EXPECT_EQ(fail.header->text, "scene header");
    EXPECT_EQ(payments.size(), 1u) << "only the fail screen's panel paid";
    EXPECT_FALSE(success.group->interactable);
    EXPECT_FALSE(success.message->activeSelf());
}

TEST_F(FailScreenControllerTest, AScreenWhoseLayoutDoesNotMatchNeverOpens) {
    auto* broken = Make("BrokenFailScreen", nullptr);
    broken->AddComponent<engine::CanvasGroup>()->interactable = false;
    broken->AddComponent<UI::FailScreenController>();
    ClearLog();
    Step(1);
    EXPECT_EQ(Log(), std::vector<std::string>{
                         "FailScreenController: the screen's layout does not match; it will not open."});
    Hub()->ONOnOutOfGas();
    Step(100);
    EXPECT_FALSE(broken->GetComponent<engine::CanvasGroup>()->interactable);
}

}  // namespace
}  // namespace screens_test
