#include "content/RunOverlays.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/Audio.h"
#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "platform/core/Log.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Widgets.h"
#include "services/AdController.h"
#include "services/AdForCoinPanel.h"
#include "services/LinkOpener.h"
#include "services/NotificationManager.h"
#include "services/PrivacyPolicyPanel.h"
#include "tests/support/StoreTest.h"
#include "ui/FPSDisplay.h"
#include "ui/HeartManager.h"
#include "ui/LeaveScreen.h"
#include "ui/MoveTutorial.h"
#include "ui/MuteButton.h"
#include "ui/PauseButton.h"
#include "ui/ReloadButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsOption.h"
#include "ui/SettingsPanel.h"

namespace {

using engine::GameObject;
using engine::Text;

/// A HUD canvas with the overlays built under it, as a level places them.
class RunOverlaysTest : public testing_support::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        engine::LocalNotifications::Close();
        engine::Log::set_enabled(false);  // the audio manager has no clips here
        content::CreateAudioManager();
        hud = GameObject::Create("HUD");
        hud->AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
        hud->AddComponent<engine::Canvas>()->pixelSize = {1920, 1080};
        // The HUD's joystick area, under everything the overlays add.
        auto* pad = GameObject::Create("Joystick", hud->transform());
        auto* rect = pad->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0};
        rect->sizeDelta = {320, 320};
        rect->set_anchoredPosition({0, 220});
        pad->AddComponent<engine::Image>();
        joystick = pad;
    }
    void TearDown() override {
        StoreTest::TearDown();
        engine::Log::set_enabled(true);
        engine::LocalNotifications::Close();
    }
    static Text* Label(engine::Component* c, std::initializer_list<int> path) {
        engine::Transform* t = c->transform();
        for (int i : path) t = t->GetChild(i);
        return t->gameObject()->GetComponent<Text>();
    }

    GameObject* hud = nullptr;
    GameObject* joystick = nullptr;
};

TEST_F(RunOverlaysTest, TheHudOverlaysWorkAsLaidOut) {
    content::RunOverlays o = content::BuildRunOverlays(hud->transform(), /*showFps=*/false);
    Frames(2);
    EXPECT_EQ(Label(o.hearts, {0, 0})->text, "5");
    EXPECT_EQ(Label(o.hearts, {0, 1})->text, "FULL");
    EXPECT_FALSE(o.fps->gameObject()->activeSelf());
    ASSERT_TRUE(o.mutePause.mute->normalSnapshot && o.mutePause.mute->mutedSnapshot);
    // The coin offer is wired and reads "0"; the ad-break overlay stays out of the way below index 5.
    EXPECT_EQ(Label(o.ads.coinOffer, {1, 0, 3})->text, "0");
    EXPECT_EQ(o.ads.adBreak->transform()->GetSiblingIndex(), hud->transform()->childCount() - 1);
    // Popups draw over every button.
    for (engine::Component* popup : {static_cast<engine::Component*>(o.restart.leaveScreen),
                                     static_cast<engine::Component*>(o.settings.panel)})
        EXPECT_GT(popup->transform()->GetSiblingIndex(), o.settings.button->transform()->GetSiblingIndex());

    // The tutorial's art lets a press through to the joystick beneath it, and nothing covers the buttons.
    EXPECT_EQ(engine::EventSystem::Current().RaycastTopmost({960, 220}), joystick);
    const engine::Component* row[] = {o.restart.restartButton, o.settings.button, o.mutePause.mute,
                                      o.mutePause.pause};
    for (const engine::Component* button : row) {
        const auto* rect = button->GetComponent<engine::RectTransform>();
        const engine::Vector2 corner = rect->anchoredPosition();  // from the HUD's top right, by its own
        const engine::Vector2 centre{1920 + corner.x - rect->sizeDelta.x / 2,
                                     1080 + corner.y - rect->sizeDelta.y / 2};
        EXPECT_EQ(engine::EventSystem::Current().RaycastTopmost(centre), button->gameObject())
            << button->gameObject()->name();
    }
    Frames(80);
    EXPECT_EQ(o.tutorial->transform()->GetChild(0)->localScale().x, 1.0f);

    // Restart opens the leave popup, whose close button comes after the panel has grown.
    o.restart.restartButton->GetComponent<engine::Button>()->Click();
    Frames(90);
    engine::Transform* leavePanel = o.restart.leaveScreen->transform()->GetChild(1);
    EXPECT_FLOAT_EQ(leavePanel->localScale().x, 0.9f);
    EXPECT_TRUE(leavePanel->GetChild(4)->gameObject()->activeSelf());
    leavePanel->GetChild(4)->gameObject()->GetComponent<engine::Button>()->Click();
    Frames(60);

    // Settings: the popup opens on its button, and each toggle controls its own setting.
    o.settings.button->GetComponent<engine::Button>()->Click();
    Frames(100);
    EXPECT_TRUE(o.settings.panel->transform()->GetChild(5)->gameObject()->activeSelf());
    o.settings.music->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(engine::Preferences::GetInt(SettingsOption::kMusicKey, -1), 1);
    EXPECT_EQ(o.settings.policyLink->url, UI::PrivacyPolicyAddress());

    o.mutePause.pause->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(RunOverlaysTest, TheFrameRateShowsWhenAskedFor) {
    UI::FPSDisplay* fps = content::BuildFpsReadout(hud->transform(), /*show=*/true);
    Frames(40);
    EXPECT_EQ(fps->GetComponent<Text>()->text, "60.00 FPS");
}

TEST_F(RunOverlaysTest, TheStartupServicesScheduleOnceAndTheNoticeGoesAway) {
    content::StartupServices s = content::BuildStartupServices();
    int accepted = 0;
    struct Counter : engine::Component {
        int* n = nullptr;
        void On() { ++*n; }
    };
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    counter->n = &accepted;
    Managers::EventManager::Instance()->ONPrivacyPolicyAccepted.Subscribe<&Counter::On>(counter);
    Frames(1);
    EXPECT_EQ(engine::Preferences::GetInt(Managers::NotificationManager::kSentKey, -1), 1);
    engine::GameObject* notice = s.canvas->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(s.policyLink->transform()->parent()->gameObject(), notice);
    EXPECT_EQ(s.policyLink->url, UI::PrivacyPolicyAddress());
    Frames(40);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_EQ(accepted, 1);
}

}  // namespace
