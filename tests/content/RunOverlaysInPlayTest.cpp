// The level HUD's popups and buttons in a running level 1, pressed where they show on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Audio.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "tests/support/GameTest.h"
#include "ui/GasBar.h"
#include "ui/HeartManager.h"
#include "ui/LeaveScreen.h"
#include "ui/PauseButton.h"
#include "ui/ReloadButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsOption.h"
#include "ui/SettingsPanel.h"
#include "ui/StartButton.h"

namespace {

using engine::Time;
using engine::Transform;

class RunOverlaysInPlayTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Log::set_enabled(false);  // the audio manager has no clips unless a test registers them
    }
    void TearDown() override {
        engine::Log::set_enabled(true);
        GameTest::TearDown();
    }

    /// Level 1 running: started, its start overlay tapped away.
    void Play() {
        ASSERT_TRUE(StartLevelOne(30));
        Tap(Find<StartButton>()->transform());
        Frames(30);
    }

    template <class T>
    static T* Find() {
        return engine::FindObjectOfType<T>();
    }
    /// A press on the centre of `t` as it shows on screen: whatever is topmost there takes it.
    static void Tap(Transform* t) {
        engine::EventSystem::Current().Click(
            t->gameObject()->GetComponent<engine::RectTransform>()->screenCenter());
    }
    static Transform* Child(engine::Component* c, std::initializer_list<int> path) {
        Transform* t = c->transform();
        for (int i : path) t = t->GetChild(i);
        return t;
    }
    static std::string Label(engine::Component* c, std::initializer_list<int> path) {
        return Child(c, path)->gameObject()->GetComponent<engine::Text>()->text;
    }
    static float Gas() {
        return Child(Find<GasBar>(), {1})->gameObject()->GetComponent<engine::PercentProgressBar>()->value();
    }
    static int StoredHearts() { return engine::SaveStore::Load(UI::HeartManager::kHeartCountKey, -1); }
};

TEST_F(RunOverlaysInPlayTest, APausedPlayerOpensTheSettingsChangesOneClosesThemAndPlaysOn) {
    Play();
    auto* pause = Find<UI::PauseButton>();
    auto* panel = Find<UI::Settings::SettingsPanel>();
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    Transform* close = Child(panel, {5});
    std::vector<SettingsOption*> options;
    panel->GetComponentsInChildren(options);
    SettingsOption* music = nullptr;
    for (SettingsOption* o : options)
        if (o->music) music = o;
    ASSERT_NE(music, nullptr);

    Tap(pause->transform());
    Frames(1);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    const float pausedGas = Gas();
    const float pausedTime = Time::time();

    Tap(Find<UI::Settings::SettingsButton>()->transform());
    Frames(100);  // 1.67 s of real time: the close button shows after 1.5 s
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    ASSERT_TRUE(close->gameObject()->activeSelf());
    Tap(music->transform());
    EXPECT_TRUE(music->isOff());
    EXPECT_EQ(engine::Preferences::GetInt(SettingsOption::kMusicKey, -1), 1);
    Frames(30);
    EXPECT_FLOAT_EQ(Child(music, {2})->localPosition().x, -SettingsOption::kKnobX);
    Tap(close);
    Frames(40);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(Gas(), pausedGas);
    EXPECT_EQ(Time::time(), pausedTime);

    Tap(pause->transform());
    Frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_GT(Time::time(), pausedTime);
    EXPECT_LT(Gas(), pausedGas) << "the run goes on";
}

TEST_F(RunOverlaysInPlayTest, TryAgainFromAPausedGameSpendsAHeartAndThePausedLevelRunsOnOnePress) {
    engine::SaveStore::Save(UI::HeartManager::kHeartCountKey, 3);  // what the builder's texts never say
    Play();
    auto* hearts = Find<UI::HeartManager>();
    EXPECT_EQ(Label(hearts, {0, 0}), "3");
    EXPECT_EQ(Label(hearts, {0, 1}).size(), 5u) << "a countdown, mm:ss";

    Tap(Find<UI::PauseButton>()->transform());
    Frames(1);
    Tap(Find<UI::ReloadButton>()->transform());
    Frames(80);  // 1.33 s of real time: faded in, grown, close button shown
    auto* leave = Find<UI::LeaveScreen>();
    ASSERT_TRUE(leave->GetComponent<engine::CanvasGroup>()->interactable);
    Tap(Child(leave, {1, 3}));  // TRY AGAIN
    EXPECT_EQ(StoredHearts(), 2);
    Frames(3);  // the reload
    ASSERT_NE(Find<UI::HeartManager>(), hearts) << "a new scene";
    EXPECT_EQ(Label(Find<UI::HeartManager>(), {0, 0}), "2");

    // The time scale outlives the scene; the new pause button says so, and one press runs the level.
    auto* pause = Find<UI::PauseButton>();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(pause->isPaused());
    Tap(Find<StartButton>()->transform());
    Tap(pause->transform());
    Frames(60);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_LT(Gas(), 1.0f) << "the run goes on";
}

TEST_F(RunOverlaysInPlayTest, WithSoundAndMusicOffALevelStartsSilent) {
    engine::AudioClip::Create("ButtonClick", 0.1f);
    engine::AudioClip::Create("LevelMusic", 30.0f);
    engine::AudioClip::Create("Ambiance", 20.0f);
    engine::Preferences::SetInt(SettingsOption::kSoundKey, 1);
    engine::Preferences::SetInt(SettingsOption::kMusicKey, 1);
    Play();
    Managers::AudioManager* audio = Managers::AudioManager::Instance();
    EXPECT_EQ(audio->sfxSource->effectiveVolume(), 0.0f) << "no effects";
    EXPECT_EQ(audio->extraSfxSource->effectiveVolume(), 0.0f);
    EXPECT_EQ(audio->musicSource->effectiveVolume(), 0.0f) << "no music";
    EXPECT_EQ(audio->ambianceSfxSource->effectiveVolume(), 0.0f);
}

}  // namespace
