#include "ui/SuccessScreenController.h"

#include <gtest/gtest.h>

#include "platform/storage/SaveStore.h"
#include "tests/ui/EndScreenFixture.h"

namespace screens_test {
namespace {

using SuccessScreenControllerTest = EndScreenTest;

TEST_F(SuccessScreenControllerTest, PreloadsTheNextLevelThenShowsItselfStepByStepAndPaysTheReward) {
    AFinishedRun();
    const float t0 = engine::Time::time();
    Hub()->OnONLevelEnd(true);
    Hub()->OnONLevelEnd(true);
    EXPECT_EQ(Managers::GameManager::Instance()->lastGameScene(), kNextLevel) << "loading from this moment";
    auto* music = Managers::AudioManager::Instance()->musicSource.get();
    // Each step starts at a frame boundary after the one before, so the lateness adds up over the chain.
    const float late = 4.5f * kDt;

    const float shown = StepUntil([&] { return success.group->interactable; });
    EXPECT_NEAR(shown - t0, 1.0f, 2.5f * kDt);
    EXPECT_TRUE(success.group->blocksRaycasts);
    EXPECT_EQ(economy_test::LastOneShot(music), "win");
    const float faded = StepUntil([&] { return success.group->alpha() >= 1.0f; });
    EXPECT_NEAR(faded - t0, 1.25f, 2.5f * kDt);
    const float message = StepUntil([&] { return success.message->activeSelf(); });
    EXPECT_NEAR(message - t0, 1.6f, late);
    EXPECT_EQ(success.banner->localScale(), engine::Vector3::one());
    EXPECT_TRUE(success.left->isPlaying());
    EXPECT_FALSE(success.right->isPlaying());
    const float right = StepUntil([&] { return success.right->isPlaying(); });
    EXPECT_NEAR(right - t0, 1.85f, late);
    const float icon = StepUntil([&] { return success.icon->activeSelf(); });
    EXPECT_NEAR(icon - t0, 2.1f, late);

    StepUntil([&] { return !payments.empty(); });
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments[0].amount, 4);
    const float r = payments[0].at;
    EXPECT_GT(r - t0, 2.45f);
    const float grows = StepUntil([&] { return success.continueRect->localScale().x > 0.0f; });
    EXPECT_NEAR(grows - r, 0.5f, 2.5f * kDt);
    auto* shine = success.shine->GetComponent<engine::Image>();
    const float sweeps = StepUntil([&] { return shine->enabled(); });
    EXPECT_NEAR(sweeps - r, 0.85f, 2.5f * kDt);
    EXPECT_EQ(success.continueRect->localScale(), engine::Vector3::one());
    EXPECT_EQ(ActiveIndex(), kLevel) << "the next level waits for the player";
}

TEST_F(SuccessScreenControllerTest, ContinueResetsEveryUpgradeAndOpensTheNextLevelOnce) {
    PlayerStatManager* stats = PlayerStatManager::Instance();
    ResourceManager::Instance()->AddCoin(1000);
    stats->Upgrade(UpgradeType::Engine);
    stats->Upgrade(UpgradeType::Shield);
    ASSERT_TRUE(engine::SaveStore::KeyExists("UpgradeProgressEngine"));
    Hub()->OnONLevelEnd(true);
    StepUntil([&] { return success.shine->GetComponent<engine::Image>()->enabled(); });

    engine::Button* button = success.continueButton;
    button->Click();
    button->Click();
    EXPECT_FALSE(success.shine->GetComponent<engine::Image>()->enabled());
    for (StatType s : economy_test::kAllStats) {
        EXPECT_EQ(stats->GetStatLevel(s), 0);
        EXPECT_EQ(stats->GetStat(s), StatValue(s, 0));
    }
    EXPECT_FALSE(engine::SaveStore::KeyExists("UpgradeProgressEngine"));
    EXPECT_FALSE(engine::SaveStore::KeyExists("StatShield"));
    Step(3);
    EXPECT_EQ(ActiveIndex(), kNextLevel);
    EXPECT_FALSE(Managers::GameManager::Instance()->hasGameSceneLoaded()) << "released exactly once";
}

TEST_F(SuccessScreenControllerTest, AFailedLevelEndLeavesItClosed) {
    Hub()->OnONLevelEnd(false);
    Step(400);
    EXPECT_FALSE(success.group->interactable);
    EXPECT_FALSE(success.message->activeSelf());
    EXPECT_EQ(Managers::GameManager::Instance()->lastGameScene(), 0) << "nothing preloaded";
    Hub()->OnONLevelEnd(true);
    EXPECT_EQ(Managers::GameManager::Instance()->lastGameScene(), kNextLevel)
        << "a later success still counts";
}

}  // namespace
}  // namespace screens_test
