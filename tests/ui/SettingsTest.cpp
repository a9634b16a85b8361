#include "ui/SettingsOption.h"

#include <optional>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/MusicController.h"
#include "platform/sdk/Haptics.h"
#include "platform/storage/Preferences.h"
#include "tests/ui/ScreensFixture.h"
#include "ui/MuteButton.h"
#include "ui/PauseButton.h"
#include "ui/SettingsButton.h"
#include "ui/SettingsPanel.h"

namespace screens_test {
namespace {

using engine::Color;
using engine::HapticPreset;
using engine::Haptics;
using engine::Preferences;

enum class Kind { Sound, Music, Vibration };

/// Hears what the settings popup announces.
class PanelRecorder : public engine::Component {
public:
    std::vector<bool> opened;
    void OnOpened(bool isOpen) { opened.push_back(isOpen); }

protected:
    void Awake() override {
        Managers::EventManager::Instance()->ONSettingsPanelOpened.Subscribe<&PanelRecorder::OnOpened>(this);
    }
};

/// An audio manager with its four snapshots and a click to play.
class SettingsTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        auto* go = engine::GameObject::Create("AudioManager");
        go->SetActive(false);
        audio = go->AddComponent<Managers::AudioManager>();
        audio->normalSnapshot = mixer->CreateSnapshot("Normal");
        audio->upgradeSnapshot = mixer->CreateSnapshot("Upgrade");
        audio->mutedSnapshot = mixer->CreateSnapshot("Muted");
        audio->musicMutedSnapshot = mixer->CreateSnapshot("MusicMuted");
        audio->mutedSnapshot->SetVolume(*effects, engine::kSilentDecibels);
        audio->sfxSource = go->AddComponent<engine::AudioSource>();
        audio->sfxSource->playOnAwake = false;
        audio->buttonClickSfx = engine::AudioClip::Create("click", 0.1f);
        go->SetActive(true);
    }

    SettingsOption* MakeOption(Kind kind) {
        auto* go = engine::GameObject::Create("Option");
        go->AddComponent<engine::Button>();
        image = go->AddComponent<engine::Image>();
        knob = AddChild<engine::RectTransform>(go, 2, "Knob");
        knob->transform()->set_localPosition({0, 5, 1});
        auto* option = go->AddComponent<SettingsOption>();
        option->onColor = Color::green();
        option->offColor = Color::red();
        option->sound = kind == Kind::Sound;
        option->music = kind == Kind::Music;
        option->vibration = kind == Kind::Vibration;
        Frames(1);
        return option;
    }
    static const char* KeyOf(Kind kind) {
        return kind == Kind::Sound   ? SettingsOption::kSoundKey
               : kind == Kind::Music ? SettingsOption::kMusicKey
                                     : SettingsOption::kVibrationKey;
    }
    std::string Snapshot() const { return mixer->currentSnapshot()->name(); }

    /// The settings button and its closed popup, with the popup's close button (hidden) at child 5.
    struct Settings {
        engine::Button* opener;
        Popup popup;
        engine::Button* close;
    };
    Settings MakeSettings() {
        auto* openerObject = engine::GameObject::Create("SettingsButton");
        auto* opener = openerObject->AddComponent<engine::Button>();
        openerObject->AddComponent<UI::Settings::SettingsButton>();
        Popup popup = MakePopup("Settings");
        auto* close = AddChild<engine::Button>(popup.root, 5, "Close");
        close->gameObject()->AddComponent<engine::RectTransform>();
        close->gameObject()->SetActive(false);
        popup.root->AddComponent<UI::Settings::SettingsPanel>();
        Frames(1);
        return {opener, popup, close};
    }
    float KnobX() const { return knob->transform()->localPosition().x; }
    void Press(SettingsOption* option) { option->GetComponent<engine::Button>()->Click(); }

    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("Mixer");
    std::shared_ptr<engine::AudioMixerGroup> effects = mixer->CreateGroup("Effects");  // silent when muted
    Managers::AudioManager* audio = nullptr;
    engine::Image* image = nullptr;
    engine::RectTransform* knob = nullptr;
};

TEST_F(SettingsTest, EachToggleAppliesItsStoredValueWhenItsSceneStarts) {
    struct Case {
        Kind kind;
        std::optional<int> stored;
        bool off;
        const char* snapshot;
    };
    const Case cases[] = {
        {Kind::Sound, std::nullopt, false, "Normal"},
        {Kind::Sound, 0, false, "Normal"},
        {Kind::Sound, 1, true, "Muted"},
        {Kind::Sound, 2, false, "Normal"},
        {Kind::Music, 1, true, "MusicMuted"},
        {Kind::Music, 2, false, "Normal"},
        {Kind::Vibration, std::nullopt, false, "Normal"},
        {Kind::Vibration, 1, true, "Normal"},
        {Kind::Vibration, 2, false, "Normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyOf(c.kind)) + " " + (c.stored ? std::to_string(*c.stored) : "absent"));
        audio->MuteSound(false);  // as a fresh launch finds the manager
        audio->MuteMusic(false);
        Haptics::set_hapticsEnabled(true);
        Preferences::DeleteKey(KeyOf(c.kind));
        if (c.stored) Preferences::SetInt(KeyOf(c.kind), *c.stored);
        SettingsOption* option = MakeOption(c.kind);
        EXPECT_EQ(option->isOff(), c.off);
        EXPECT_EQ(image->color, c.off ? Color::red() : Color::green());
        EXPECT_FLOAT_EQ(KnobX(), c.off ? -60.0f : 60.0f);
        EXPECT_FLOAT_EQ(knob->transform()->localPosition().y, 5.0f);
        EXPECT_EQ(Snapshot(), c.snapshot);
        EXPECT_EQ(Haptics::hapticsEnabled(), !(c.kind == Kind::Vibration && c.off));
        EXPECT_EQ(Preferences::HasKey(KeyOf(c.kind)), c.stored.has_value());  // reading writes nothing
    }
}

TEST_F(SettingsTest, APressTogglesStoresAndLocksForTheSlide) {
    SettingsOption* sound = MakeOption(Kind::Sound);
    Press(sound);
    EXPECT_TRUE(sound->isOff());
    EXPECT_EQ(Preferences::GetInt(SettingsOption::kSoundKey, -1), 1);
    EXPECT_EQ(Snapshot(), "Muted");
    EXPECT_EQ(image->color, Color::red());
    EXPECT_TRUE(audio->sfxSource->isPlaying());
    EXPECT_EQ(Haptics::PlayedCount(HapticPreset::Selection), 1);
    EXPECT_FLOAT_EQ(KnobX(), 60.0f);  // the slide starts on the old side

    Frames(10);
    EXPECT_LT(KnobX(), 60.0f);
    Press(sound);  // still sliding: ignored
    EXPECT_TRUE(sound->isOff());
    Frames(15);
    EXPECT_FLOAT_EQ(KnobX(), -60.0f);
    Press(sound);
    EXPECT_FALSE(sound->isOff());
    EXPECT_EQ(Preferences::GetInt(SettingsOption::kSoundKey, -1), 0);
    EXPECT_EQ(Snapshot(), "Normal");
}

TEST_F(SettingsTest, VibrationPlaysItsSelectionBeforeTheSwitchChanges) {
    SettingsOption* vibration = MakeOption(Kind::Vibration);
    Press(vibration);
    EXPECT_FALSE(Haptics::hapticsEnabled());
    EXPECT_EQ(Preferences::GetInt(SettingsOption::kVibrationKey, -1), 1);
    Frames(30);
    Press(vibration);
    EXPECT_TRUE(Haptics::hapticsEnabled());
    ASSERT_EQ(Haptics::requests().size(), 2u);
    EXPECT_TRUE(Haptics::requests()[0].played);   // still enabled when it played
    EXPECT_FALSE(Haptics::requests()[1].played);  // still disabled when it played
}

TEST_F(SettingsTest, APausedPressAppliesAtOnceAndTheKnobSlidesOnRealTime) {
    SettingsOption* music = MakeOption(Kind::Music);
    engine::Time::set_timeScale(0.0f);
    Frames(1);  // a paused frame, as a press arrives while paused
    Press(music);
    EXPECT_EQ(Preferences::GetInt(SettingsOption::kMusicKey, -1), 1);
    EXPECT_EQ(Snapshot(), "MusicMuted");
    Frames(10);
    EXPECT_LT(KnobX(), 60.0f);
    Press(music);
    EXPECT_TRUE(music->isOff());  // still sliding: ignored
    Frames(15);
    EXPECT_FLOAT_EQ(KnobX(), -60.0f);
    Press(music);
    EXPECT_FALSE(music->isOff());
    EXPECT_EQ(Snapshot(), "Normal");
}

TEST_F(SettingsTest, SoundAndMusicHoldTogetherAtSceneStartAndAfterEachPress) {
    // Sound off silences everything (the mixer's "Muted"), so it wins over music.
    auto expected = [](bool soundOff, bool musicOff) {
        return soundOff ? "Muted" : musicOff ? "MusicMuted" : "Normal";
    };
    enum class Order { ControllerFirst, ControllerLast, MusicToggleFirst };
    for (Order order : {Order::ControllerFirst, Order::ControllerLast, Order::MusicToggleFirst}) {
        for (int combo = 0; combo < 4; ++combo) {
            const bool soundOff = combo & 1, musicOff = combo & 2;
            SCOPED_TRACE(testing::Message()
                         << "order " << static_cast<int>(order) << ", sound " << (soundOff ? "off" : "on")
                         << ", music " << (musicOff ? "off" : "on"));
            audio->MuteSoundAtOnce(false);  // as a fresh launch finds the manager
            audio->MuteMusicAtOnce(false);
            Preferences::SetInt(SettingsOption::kSoundKey, soundOff ? 1 : 0);
            Preferences::SetInt(SettingsOption::kMusicKey, musicOff ? 1 : 0);
            // One scene start: the level's music controller and the two toggles wake in this order.
            auto* scene = engine::GameObject::Create("Scene");
            scene->SetActive(false);
            auto toggle = [scene](bool isSound) {
                auto* go = engine::GameObject::Create(isSound ? "Sound" : "Music", scene->transform());
                go->AddComponent<engine::Button>();
                go->AddComponent<engine::Image>();
                AddChild<engine::RectTransform>(go, 2, "Knob");
                auto* option = go->AddComponent<SettingsOption>();
                option->sound = isSound;
                option->music = !isSound;
                return option;
            };
            auto controller = [scene] {
                engine::GameObject::Create("Music", scene->transform())->AddComponent<MusicController>();
            };
            if (order == Order::ControllerFirst) controller();
            SettingsOption* first = toggle(order != Order::MusicToggleFirst);
            SettingsOption* second = toggle(order == Order::MusicToggleFirst);
            if (order != Order::ControllerFirst) controller();
            SettingsOption* sound = first->sound ? first : second;
            SettingsOption* music = first->music ? first : second;
            scene->SetActive(true);
            Frames(1);
            EXPECT_EQ(Snapshot(), expected(soundOff, musicOff)) << "at the start";
            // Already silent in the level's first frame, not fading out over its first sounds.
            EXPECT_FLOAT_EQ(effects->volume(), soundOff ? engine::kSilentDecibels : 0.0f);

            Press(sound);
            EXPECT_EQ(Snapshot(), expected(!soundOff, musicOff)) << "after the sound press";
            Press(music);
            EXPECT_EQ(Snapshot(), expected(!soundOff, !musicOff)) << "after the music press";
            Frames(25);  // both slides over
            Press(sound);
            EXPECT_EQ(Snapshot(), expected(soundOff, !musicOff)) << "after the second sound press";
            Press(music);
            EXPECT_EQ(Snapshot(), expected(soundOff, musicOff)) << "after the second music press";
            engine::Object::Destroy(scene);
            Frames(1);
        }
    }
}

TEST_F(SettingsTest, ThePopupOpensWorksAndClosesWhileTheGameIsPaused) {
    auto [opener, popup, close] = MakeSettings();

    engine::Time::set_timeScale(0.0f);
    opener->Click();
    Frames(8);  // inside the 0.15-s delay
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 0.0f);
    Frames(84);  // 1.53 s of real time
    EXPECT_FLOAT_EQ(popup.group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(close->gameObject()->activeSelf()) << "the paused player can leave the popup";

    close->Click();
    EXPECT_FALSE(popup.group->blocksRaycasts);
    Frames(22);
    EXPECT_FLOAT_EQ(close->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(popup.group->alpha(), 0.0f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // still paused: only the pause button runs time again
}

TEST_F(SettingsTest, APauseButtonThatWakesInAPausedGameShowsItAndOnePressRunsTime) {
    engine::Time::set_timeScale(0.0f);  // left so by the pause button of the scene before
    auto* pauseObject = engine::GameObject::Create("Pause");
    auto* pauseButton = pauseObject->AddComponent<engine::Button>();
    auto* pauseImage = pauseObject->AddComponent<engine::Image>();
    pauseImage->color = Color::white();
    auto* pause = pauseObject->AddComponent<UI::PauseButton>();
    Frames(1);
    EXPECT_TRUE(pause->isPaused());
    EXPECT_EQ(pauseImage->color, Color::red());
    pauseButton->Click();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(pauseImage->color, Color::white());
    pauseButton->Click();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pauseImage->color, Color::red());
}

TEST_F(SettingsTest, ThePopupOpensOnTheButtonAndClosesOnItsOwnCloseButton) {
    auto* recorder = engine::GameObject::Create("Recorder")->AddComponent<PanelRecorder>();
    auto [opener, popup, close] = MakeSettings();

    opener->Click();
    EXPECT_EQ(recorder->opened, std::vector<bool>{true});
    EXPECT_TRUE(popup.group->blocksRaycasts);
    Frames(8);  // 0.13 s: inside the 0.15-s delay nothing is written
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 0.0f);
    Frames(72);  // 1.33 s
    EXPECT_FLOAT_EQ(popup.group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(close->gameObject()->activeSelf());
    Frames(12);  // 1.53 s
    EXPECT_TRUE(close->gameObject()->activeSelf());

    close->Click();
    EXPECT_EQ(recorder->opened, (std::vector<bool>{true, false}));
    EXPECT_FALSE(close->gameObject()->activeSelf());
    EXPECT_FALSE(popup.group->interactable);
    EXPECT_FLOAT_EQ(close->transform()->localScale().x, 0.8f);
    Frames(22);
    EXPECT_FLOAT_EQ(close->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup.panel->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(popup.group->alpha(), 0.0f);
}

TEST_F(SettingsTest, MuteAndPauseButtonsFlipUntilTheLevelEnds) {
    auto* muteObject = engine::GameObject::Create("Mute");
    auto* muteButton = muteObject->AddComponent<engine::Button>();
    auto* muteImage = muteObject->AddComponent<engine::Image>();
    muteImage->color = Color::white();
    auto* mute = muteObject->AddComponent<UI::MuteButton>();
    mute->normalSnapshot = mixer->CreateSnapshot("ButtonNormal");
    mute->mutedSnapshot = mixer->CreateSnapshot("ButtonMuted");
    auto* pauseObject = engine::GameObject::Create("Pause");
    auto* pauseButton = pauseObject->AddComponent<engine::Button>();
    auto* pauseImage = pauseObject->AddComponent<engine::Image>();
    pauseImage->color = Color::white();
    pauseObject->AddComponent<UI::PauseButton>();
    SettingsOption* sound = MakeOption(Kind::Sound);

    muteButton->Click();
    EXPECT_EQ(Snapshot(), "ButtonMuted");
    EXPECT_EQ(muteImage->color, Color::red());
    // The sound toggle knows nothing of the mute button: off and on again lands on the normal mix.
    Press(sound);
    Frames(30);
    Press(sound);
    EXPECT_EQ(Snapshot(), "Normal");
    EXPECT_TRUE(mute->isMuted());
    muteButton->Click();
    EXPECT_EQ(Snapshot(), "ButtonNormal");
    EXPECT_EQ(muteImage->color, Color::white());
    EXPECT_FALSE(Preferences::HasKey("MuteSetting"));

    pauseButton->Click();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pauseImage->color, Color::red());
    // Pressed while paused, the mute is heard at once, not at the unpause.
    muteButton->Click();
    EXPECT_EQ(Snapshot(), "ButtonMuted");
    EXPECT_FALSE(mixer->isTransitioning());
    muteButton->Click();
    EXPECT_FALSE(mixer->isTransitioning());
    pauseButton->Click();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    pauseButton->Click();

    Managers::EventManager::Instance()->OnONLevelEnd(false);
    pauseButton->Click();
    muteButton->Click();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);  // paused at the end, paused it stays
    EXPECT_EQ(Snapshot(), "ButtonNormal");
}

}  // namespace
}  // namespace screens_test
