#include "services/AdController.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widgets.h"
#include "services/AdForCoinPanel.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreTest.h"

namespace {

using engine::Preferences;

/// Scenes 1 to 6 each hold a screen canvas with a button under a full-screen ad overlay.
class AdControllerTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        log.emplace();
        Register();
    }
    void TearDown() override {
        StoreTest::TearDown();
        log.reset();
    }
    void Register() {
        for (int index = 1; index <= 6; ++index)
            engine::SceneManager::Register(index, "Scene", [this](engine::Scene&) { Build(); });
    }
    void Build() {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
        canvas->AddComponent<engine::Canvas>();
        auto* buttonObject = engine::GameObject::Create("Button", canvas->transform());
        buttonObject->AddComponent<engine::RectTransform>();
        buttonObject->AddComponent<engine::Image>();
        button = buttonObject;
        auto* overlayObject = engine::GameObject::Create("Overlay", canvas->transform());
        auto* rect = overlayObject->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
        overlayObject->AddComponent<engine::Image>();
        overlay = overlayObject->AddComponent<engine::CanvasGroup>();
        overlay->set_alpha(0.0f);
        overlay->blocksRaycasts = false;
        overlayObject->AddComponent<AdController>();
    }
    /// Loads the scene and plays `seconds` of it.
    void Play(int index, float seconds = 3.0f) {
        engine::SceneManager::LoadSceneImmediate(index);
        Frames(static_cast<int>(seconds * 60.0f));
    }
    int Count(const char* line) const {
        const std::vector<std::string> lines = log->lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    engine::GameObject* Hit() const { return engine::EventSystem::Current().RaycastTopmost({960, 540}); }

    std::optional<testing_support::LogCapture> log;
    engine::GameObject* button = nullptr;
    engine::CanvasGroup* overlay = nullptr;
};

TEST_F(AdControllerTest, ScenesBelowIndexFiveStageNoBreak) {
    for (int index = 1; index <= 4; ++index) Play(index);
    EXPECT_TRUE(log->lines().empty());
    EXPECT_FALSE(Preferences::HasKey(AdController::kAdCountKey));
}

TEST_F(AdControllerTest, EveryFifthBreakIsRewardedAndTheCountOutlivesALaunch) {
    for (int i = 0; i < 3; ++i) Play(5);
    engine::Runtime::Reset();  // a relaunch: the count is in the preference store
    Register();
    Play(6);
    EXPECT_EQ(Count("Showing Interstitial Ad"), 4);
    EXPECT_EQ(Count("Showing Rewarded Ad"), 0);
    Play(5);
    EXPECT_EQ(Count("Showing Rewarded Ad"), 1);
    EXPECT_EQ(Preferences::GetInt(AdController::kAdCountKey, -1), 0);
}

TEST_F(AdControllerTest, TheOverlayBlocksTheUiBeneathForItsMoment) {
    engine::SceneManager::LoadSceneImmediate(5);
    struct Step {
        float until;  // seconds since the scene started
        bool blocking;
    };
    float t = 0;
    for (Step s : {Step{0.8f, false}, Step{1.4f, true}, Step{2.3f, true}, Step{3.0f, false}}) {
        for (; t < s.until; t += 1.0f / 60.0f) Frames(1);
        SCOPED_TRACE(s.until);
        EXPECT_EQ(Hit(), s.blocking ? overlay->gameObject() : button);
    }
    EXPECT_FLOAT_EQ(overlay->alpha(), 0.0f);
}

TEST_F(AdControllerTest, JustOpenedSkipsOneBreakInWhicheverSceneComesFirst) {
    Preferences::SetInt(AdController::kJustOpenedKey, 1);
    Play(2);
    EXPECT_FALSE(Preferences::HasKey(AdController::kJustOpenedKey));
    Play(5);
    EXPECT_EQ(Count("Showing Interstitial Ad"), 1);
}

TEST_F(AdControllerTest, TheCoinOfferShowsNoRewardAndClosesFromAnyLook) {
    auto* root = engine::GameObject::Create("AdForCoin");
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* panel = engine::GameObject::Create("Panel", root->transform());
    engine::GameObject::Create("Filler", root->transform())->transform()->SetSiblingIndex(0);
    panel->AddComponent<engine::RectTransform>();
    auto* info = engine::GameObject::Create("Info", panel->transform());
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Filler", info->transform());
    auto* reward = engine::GameObject::Create("Reward", info->transform())->AddComponent<engine::Text>();
    for (int i = 1; i < 3; ++i) engine::GameObject::Create("Filler", panel->transform());
    engine::GameObject::Create("Watch", panel->transform())->AddComponent<engine::Button>();
    auto* close = engine::GameObject::Create("Close", panel->transform())->AddComponent<engine::Button>();
    root->AddComponent<AdForCoinPanel>();
    Frames(1);
    EXPECT_EQ(reward->text, "0");

    close->Click();  // the popup as laid out: opaque, full size
    Frames(60);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(close->gameObject()->activeSelf());
}

}  // namespace
