#include <gtest/gtest.h>

#include <string>

#include "core/AudioManager.h"
#include "core/EventManager.h"
#include "core/MusicController.h"
#include "core/VfxManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using Managers::AudioManager;

namespace {

// A manager as a scene holds it: four snapshots that each silence something different, five
// sources on children, every clip, three hit clips.
class AudioManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mixer = AudioMixer::Create("Game");
        music = mixer->CreateGroup("Music");
        sfx = mixer->CreateGroup("Sfx");
        auto* go = GameObject::Create("AudioManager");
        audio = go->AddComponent<AudioManager>();
        audio->normalSnapshot = mixer->CreateSnapshot("Normal");
        audio->upgradeSnapshot = mixer->CreateSnapshot("Upgrade");
        audio->upgradeSnapshot->SetVolume(*sfx, -10.0f);
        audio->mutedSnapshot = mixer->CreateSnapshot("Muted");
        audio->mutedSnapshot->SetVolume(*sfx, kSilentDecibels);
        audio->mutedSnapshot->SetVolume(*music, kSilentDecibels);
        audio->musicMutedSnapshot = mixer->CreateSnapshot("MusicMuted");
        audio->musicMutedSnapshot->SetVolume(*music, kSilentDecibels);

        audio->musicSource = Source("Music", go, music);
        audio->sfxSource = Source("Sfx", go, sfx);
        audio->extraSfxSource = Source("ExtraSfx", go, sfx);
        audio->ambianceSfxSource = Source("Ambiance", go, sfx);
        audio->upgradeAmbianceSfxSource = Source("UpgradeAmbiance", go, music);

        audio->musicClip = AudioClip::Create("music", 60);
        audio->upgradeMusic = AudioClip::Create("upgradeMusic", 60);
        audio->winMusic = AudioClip::Create("win", 4);
        audio->failMusic = AudioClip::Create("fail", 4);
        audio->ambianceSfx = AudioClip::Create("ambiance", 30);
        audio->buttonClickSfx = AudioClip::Create("click", 0.2f);
        audio->vendrelSfx = AudioClip::Create("logo", 1);
        audio->notEnoughCoinSfx = AudioClip::Create("notEnough", 0.5f);
        audio->upgradeSfx = AudioClip::Create("upgrade", 0.5f);
        for (int i = 0; i < 3; ++i)
            audio->zombieHitSfx.push_back(AudioClip::Create("hit" + std::to_string(i), 0.3f));
    }

    static AudioSource* Source(const char* name, GameObject* owner, std::shared_ptr<AudioMixerGroup> group) {
        auto* s = GameObject::Create(name, owner->transform())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->outputAudioMixerGroup = std::move(group);
        return s;
    }

    AudioMixerSnapshot* current() const { return mixer->currentSnapshot(); }

    std::shared_ptr<AudioMixer> mixer;
    std::shared_ptr<AudioMixerGroup> music, sfx;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, HitSoundsRotateInOrderAndCarryOnIntoTheNextLevel) {
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        AudioManager::Instance()->PlayZombieHitSfx();
        played.push_back(audio->extraSfxSource->lastOneShot()->name);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"hit0", "hit1", "hit2", "hit0"}));

    rt().RegisterScene(1, "Level", [](Scene&) { GameObject::Create("Road"); });
    SceneManager::LoadScene(1);
    Frames(30);
    ASSERT_EQ(AudioManager::Instance(), audio) << "the manager survives the load";
    AudioManager::Instance()->PlayZombieHitSfx();
    EXPECT_EQ(audio->extraSfxSource->lastOneShot()->name, "hit1");
    EXPECT_EQ(audio->extraSfxSource->oneShots().size(), 1u) << "the older hits have ended";
}

TEST_F(AudioManagerTest, FailMusicStopsTheLoopAndPlaysOnTheExtraSource) {
    audio->PlayMusic(true);
    audio->PlayFailMusic();
    AudioSource* musicSrc = audio->musicSource.get();
    EXPECT_FALSE(musicSrc->isPlaying());
    EXPECT_FALSE(musicSrc->loop);
    EXPECT_EQ(musicSrc->clip, audio->musicClip) << "a stop keeps the clip assigned";
    EXPECT_EQ(audio->extraSfxSource->lastOneShot(), audio->failMusic);
    EXPECT_TRUE(audio->extraSfxSource->isPlaying());
}

TEST_F(AudioManagerTest, WinMusicPlaysOnTheMusicSourceItselfAfterStoppingItsLoop) {
    audio->PlayMusic(true);
    audio->PlayWinMusic();
    AudioSource* musicSrc = audio->musicSource.get();
    EXPECT_FALSE(musicSrc->loop);
    EXPECT_FALSE(musicSrc->isPlayingClip()) << "the level loop is stopped";
    EXPECT_TRUE(musicSrc->isPlaying()) << "the win clip plays over it";
    EXPECT_EQ(musicSrc->lastOneShot(), audio->winMusic);
    EXPECT_EQ(musicSrc->clip, audio->musicClip);
    Frames(5 * 60);
    EXPECT_FALSE(musicSrc->isPlaying()) << "played once";
}

TEST_F(AudioManagerTest, TheMixHonoursBothMutesWhicheverCameLast) {
    enum class Op { Music, Sound, Scene };  // Scene: the scene's move, `on` true for the garage's
    struct Step {
        const char* what;
        Op op;
        bool on;
        const char* expected;
    } steps[] = {
        {"music off", Op::Music, true, "MusicMuted"},
        {"sound off too", Op::Sound, true, "Muted"},
        {"a level starts", Op::Scene, false, "Muted"},
        {"the garage starts", Op::Scene, true, "Muted"},
        {"sound on, music still off", Op::Sound, false, "MusicMuted"},
        {"a level starts", Op::Scene, false, "MusicMuted"},
        {"sound off again", Op::Sound, true, "Muted"},
        {"music on, sound still off", Op::Music, false, "Muted"},
        {"sound on", Op::Sound, false, "Normal"},
        {"the garage starts", Op::Scene, true, "Upgrade"},
        {"music off in the garage", Op::Music, true, "MusicMuted"},
        {"music on", Op::Music, false, "Normal"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.op) {
            case Op::Music:
                audio->MuteMusic(s.on);
                break;
            case Op::Sound:
                audio->MuteSound(s.on);
                break;
            case Op::Scene:
                if (s.on)
                    audio->SwitchToUpgradeSnapshot();
                else
                    audio->SwitchToNormalSnapshot();
                break;
        }
        EXPECT_EQ(current()->name(), s.expected);
        Frames(61);  // past the slowest move
        EXPECT_FALSE(mixer->isTransitioning());
    }
    EXPECT_FLOAT_EQ(audio->musicSource->effectiveVolume(), 1.0f);
}

TEST_F(AudioManagerTest, MuteSoundSilencesWithinTwoTenthsOfASecond) {
    audio->MuteSound(true);
    Frames(6);
    EXPECT_GT(audio->sfxSource->effectiveVolume(), 0.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(audio->sfxSource->effectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->musicSource->effectiveVolume(), 0.0f);
}

TEST_F(AudioManagerTest, AMuteAskedForWhileThePauseHoldsGameTimeIsHeardAtOnce) {
    engine::Time::set_timeScale(0.0f);
    audio->MuteSound(true);
    Frames(1);
    EXPECT_FLOAT_EQ(audio->sfxSource->effectiveVolume(), 0.0f) << "not waiting for the unpause";
    audio->MuteSound(false);
    Frames(1);
    EXPECT_GT(audio->sfxSource->effectiveVolume(), 0.0f);
    engine::Time::set_timeScale(1.0f);
}

TEST_F(AudioManagerTest, LevelControllerStartsAmbienceAndMusicAndMovesToNormalOverHalfASecond) {
    audio->PlayUpgradeMusic(true);
    audio->SwitchToUpgradeSnapshot();
    Frames(61);
    ASSERT_FLOAT_EQ(sfx->volume(), -10.0f);

    GameObject::Create("Music")->AddComponent<MusicController>();
    Frames(1);  // starts before the first update
    EXPECT_FALSE(audio->upgradeAmbianceSfxSource->isPlaying());
    EXPECT_FALSE(audio->upgradeAmbianceSfxSource->loop);
    EXPECT_TRUE(audio->ambianceSfxSource->isPlaying());
    EXPECT_TRUE(audio->ambianceSfxSource->loop);
    EXPECT_EQ(audio->ambianceSfxSource->clip, audio->ambianceSfx);
    EXPECT_TRUE(audio->musicSource->isPlaying());
    EXPECT_TRUE(audio->musicSource->loop);
    EXPECT_EQ(audio->musicSource->clip, audio->musicClip);
    EXPECT_EQ(current()->name(), "Normal");
    Frames(27);  // 0.45 s into the move
    EXPECT_TRUE(mixer->isTransitioning());
    Frames(3);
    EXPECT_FALSE(mixer->isTransitioning());
    EXPECT_FLOAT_EQ(sfx->volume(), 0.0f);
}

TEST_F(AudioManagerTest, GarageControllerStopsTheLevelLoopsAndMovesToUpgradeOverOneSecond) {
    audio->PlayAmbianceSfx(true);
    audio->PlayMusic(true);
    auto* controller = GameObject::Create("Music")->AddComponent<MusicController>();
    controller->isUpgradeScene = true;  // set before its start, as the garage scene does
    Frames(1);
    EXPECT_FALSE(audio->ambianceSfxSource->isPlaying());
    EXPECT_FALSE(audio->musicSource->isPlaying());
    EXPECT_FALSE(audio->musicSource->loop);
    EXPECT_TRUE(audio->upgradeAmbianceSfxSource->isPlaying());
    EXPECT_TRUE(audio->upgradeAmbianceSfxSource->loop);
    EXPECT_EQ(audio->upgradeAmbianceSfxSource->clip, audio->upgradeMusic);
    EXPECT_EQ(current()->name(), "Upgrade");
    Frames(57);
    EXPECT_TRUE(mixer->isTransitioning());
    Frames(4);
    EXPECT_FALSE(mixer->isTransitioning());
    EXPECT_FLOAT_EQ(sfx->volume(), -10.0f);
}

TEST_F(AudioManagerTest, StoppingAStoppedLoopLeavesItStoppedWithLoopingOff) {
    audio->musicSource->loop = true;  // scene data may start it looping
    audio->PlayMusic(false);
    EXPECT_FALSE(audio->musicSource->isPlaying());
    EXPECT_FALSE(audio->musicSource->loop);
}

TEST_F(AudioManagerTest, InterfaceSoundsAreOneShotsOnTheSfxSource) {
    AudioSource* s = audio->sfxSource.get();
    s->clip = AudioClip::Create("assigned", 5);
    audio->PlayButtonClick();
    EXPECT_EQ(s->lastOneShot(), audio->buttonClickSfx);
    audio->PlayVendrelSfx();
    EXPECT_EQ(s->lastOneShot(), audio->vendrelSfx);
    audio->PlayNotEnoughCoinSfx();
    EXPECT_EQ(s->lastOneShot(), audio->notEnoughCoinSfx);
    audio->PlayUpgradeSfx();
    EXPECT_EQ(s->lastOneShot(), audio->upgradeSfx);
    EXPECT_EQ(s->oneShots().size(), 4u) << "they mix over each other";
    EXPECT_EQ(s->clip->name, "assigned");
    EXPECT_FALSE(s->isPlayingClip());
}

TEST_F(AudioManagerTest, MissingSceneDataIsSkippedNotFatal) {
    audio->zombieHitSfx.clear();
    audio->PlayZombieHitSfx();
    EXPECT_EQ(audio->zombieHitSfxIndex, 0);

    audio->zombieHitSfx.push_back(AudioClip::Create("only", 0.1f));
    audio->zombieHitSfxIndex = 5;  // the list was shortened in the editor
    audio->PlayZombieHitSfx();
    EXPECT_EQ(audio->extraSfxSource->lastOneShot()->name, "only");
    EXPECT_EQ(audio->zombieHitSfxIndex, 0);

    Object::Destroy(audio->musicSource->gameObject());
    audio->upgradeSnapshot = nullptr;
    Frames(1);
    audio->PlayMusic(true);
    audio->PlayWinMusic();
    audio->SwitchToUpgradeSnapshot();
    EXPECT_EQ(current()->name(), "Normal");
}

class VfxManagerTest : public testing_support::EngineTest {};

TEST_F(VfxManagerTest, HubRequestPlaysTheFirstChildsEffectWithItsChildrenAtThePosition) {
    auto* root = GameObject::Create("VfxManager");
    root->SetActive(false);  // configured before it wakes, as a scene builder does
    root->AddComponent<Managers::VfxManager>();
    auto* fx = GameObject::Create("Confetti", root->transform());
    auto* burst = fx->AddComponent<ParticleSystem>();
    burst->main.playOnAwake = false;
    burst->main.loop = false;
    auto* sparks = GameObject::Create("Sparks", fx->transform())->AddComponent<ParticleSystem>();
    sparks->main.playOnAwake = false;
    auto* other = GameObject::Create("Second", root->transform())->AddComponent<ParticleSystem>();
    other->main.playOnAwake = false;
    root->SetActive(true);
    Frames(1);

    Managers::EventManager::Instance()->OnONPlayParticleHere({4, 0, 9});
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_TRUE(sparks->isEmitting());
    EXPECT_FALSE(other->isEmitting()) << "only child 0";
    EXPECT_EQ(fx->transform()->position(), (Vector3{4, 0, 9}));

    Managers::EventManager::Instance()->NextLevelReset();  // a scene change drops the subscription
    EXPECT_EQ(Managers::EventManager::Instance()->ONPlayParticleHere.Count(), 0u);
    burst->Stop();
    EXPECT_FALSE(burst->isEmitting());
    Managers::EventManager::Instance()->OnONPlayParticleHere({0, 0, 0});
    EXPECT_FALSE(burst->isEmitting());
}

TEST_F(VfxManagerTest, WithoutAnEffectOnTheFirstChildItWarnsOnceAndARequestMovesNothing) {
    for (bool plainChild : {false, true}) {
        SCOPED_TRACE(plainChild ? "a first child without an effect" : "no child");
        engine::Runtime::Reset();
        testing_support::LogCapture log;
        auto* root = GameObject::Create("Fx");
        root->transform()->set_position({5, 0, 0});
        root->AddComponent<Managers::VfxManager>();
        GameObject* child = plainChild ? GameObject::Create("Plain", root->transform()) : nullptr;
        Frames(1);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"VfxManager: no particle system on the first child of Fx"});
        EXPECT_EQ(Managers::EventManager::Instance()->ONPlayParticleHere.Count(), 1u) << "still listening";

        log.Clear();
        Managers::EventManager::Instance()->OnONPlayParticleHere({1, 2, 3});
        EXPECT_EQ(root->transform()->position(), (Vector3{5, 0, 0}));
        if (child) {
            EXPECT_EQ(child->transform()->position(), (Vector3{5, 0, 0}));
        }
        EXPECT_TRUE(log.lines().empty());
    }
}

}  // namespace
