#include "content/Audio.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "core/AudioManager.h"
#include "core/MusicController.h"
#include "economy/LevelStats.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/storage/Storage.h"
#include "tests/support/GameTest.h"
#include "tests/support/LogCapture.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombiePool.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using Managers::AudioManager;

// Every name the window's sound bank registers; lengths are seconds.
struct NamedClip {
    const char* name;
    float length;
};
constexpr std::array<NamedClip, 14> kClips{{{"EngineHum", 1.0f},
                                            {"SkidHiss", 1.0f},
                                            {"ZombieHit1", 0.4f},
                                            {"ZombieHit2", 0.4f},
                                            {"ZombieHit3", 0.4f},
                                            {"ButtonClick", 0.1f},
                                            {"WinMusic", 4.0f},
                                            {"FailMusic", 4.0f},
                                            {"LevelMusic", 30.0f},
                                            {"UpgradeMusic", 30.0f},
                                            {"Ambiance", 20.0f},
                                            {"NotEnoughCoin", 0.3f},
                                            {"Upgrade", 0.5f},
                                            {"Vendrel", 1.0f}}};

class AudioTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Random::InitState(42);
    }

    static void RegisterClips() {
        for (const NamedClip& c : kClips) AudioClip::Create(c.name, c.length);
    }
    /// Level 1 loaded (in a frame's loading stage) and started (in the next).
    bool StartLevel() { return StartLevelOne(2); }
    static std::vector<AudioSource*> Sources(AudioManager* a) {
        return {a->musicSource.get(), a->sfxSource.get(), a->extraSfxSource.get(), a->ambianceSfxSource.get(),
                a->upgradeAmbianceSfxSource.get()};
    }
    /// Crushes active zombies until `deaths` of them fell as ragdolls.
    static int CrushRagdolls(int deaths) {
        int n = 0;
        for (ZombieController* z : ZombiePool::Instance()->zombiePool) {
            if (n == deaths) break;
            if (!z->gameObject()->activeSelf()) continue;
            z->GetCrushed();
            n += z->isRagdoll ? 1 : 0;
        }
        return n;
    }

    testing_support::LogCapture complaints{engine::LogLevel::Warning};
};

TEST_F(AudioTest, RegisteredClipsReachTheManagerAndLevelOnePlaysItsLoops) {
    RegisterClips();
    ASSERT_TRUE(StartLevel());
    ASSERT_TRUE(AudioManager::IsInitialized());
    AudioManager* audio = AudioManager::Instance();
    EXPECT_TRUE(audio->gameObject()->scene()->isPersistent());

    const std::pair<const std::shared_ptr<AudioClip>*, const char*> fields[] = {
        {&audio->musicClip, "LevelMusic"}, {&audio->upgradeMusic, "UpgradeMusic"},
        {&audio->winMusic, "WinMusic"},    {&audio->failMusic, "FailMusic"},
        {&audio->ambianceSfx, "Ambiance"}, {&audio->buttonClickSfx, "ButtonClick"},
        {&audio->vendrelSfx, "Vendrel"},   {&audio->notEnoughCoinSfx, "NotEnoughCoin"},
        {&audio->upgradeSfx, "Upgrade"}};
    for (auto [field, name] : fields) {
        ASSERT_NE(*field, nullptr) << name;
        EXPECT_EQ(*field, AudioClip::Find(name));
    }
    ASSERT_EQ(audio->zombieHitSfx.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio->zombieHitSfx[i]->name, "ZombieHit" + std::to_string(i + 1));

    std::vector<AudioSource*> sources = Sources(audio);
    for (AudioSource* s : sources) {
        ASSERT_NE(s, nullptr);
        SCOPED_TRACE(s->gameObject()->name());
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_TRUE(s->isActiveAndEnabled());
        EXPECT_NE(s->outputAudioMixerGroup, nullptr);
        for (AudioSource* other : sources) {
            if (other == s) continue;
            EXPECT_NE(other->gameObject(), s->gameObject());
        }
    }

    // The level's controller: music and ambience loop, the garage music is quiet, the normal mix.
    EXPECT_NE(engine::FindObjectOfType<MusicController>(), nullptr);
    EXPECT_TRUE(audio->musicSource->isPlayingClip());
    EXPECT_TRUE(audio->musicSource->loop);
    EXPECT_EQ(audio->musicSource->clip, audio->musicClip);
    EXPECT_TRUE(audio->ambianceSfxSource->isPlayingClip());
    EXPECT_EQ(audio->ambianceSfxSource->clip, audio->ambianceSfx);
    EXPECT_FALSE(audio->upgradeAmbianceSfxSource->isPlaying());
    EXPECT_EQ(audio->normalSnapshot->audioMixer()->currentSnapshot(), audio->normalSnapshot.get());
    Frames(60);
    EXPECT_GT(audio->musicSource->effectiveVolume(), 0.0f);
    EXPECT_GT(audio->ambianceSfxSource->effectiveVolume(), 0.0f);

    // A reload leaves the manager and its mixer in place and the music playing.
    engine::SceneManager::LoadScene(content::kLevelOneBuildIndex);
    Frames(2);
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_TRUE(audio->musicSource->isPlayingClip());
    EXPECT_NE(content::FindMixerGroup(content::kMusicGroup), nullptr);
    EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
}

TEST_F(AudioTest, MutesSilenceTheirGroupsAndLiftingThemRestoresTheMix) {
    RegisterClips();
    ASSERT_TRUE(StartLevel());
    AudioManager* audio = AudioManager::Instance();
    struct Case {
        const char* what;
        void (AudioManager::*op)(bool);
        bool isMuted;
        bool musicHeard, sfxHeard, ambianceHeard;
    };
    const Case cases[] = {
        {"sound muted", &AudioManager::MuteSound, true, false, false, false},
        {"sound back", &AudioManager::MuteSound, false, true, true, true},
        {"music muted", &AudioManager::MuteMusic, true, false, true, true},
        {"music back", &AudioManager::MuteMusic, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (audio->*c.op)(c.isMuted);
        Frames(20);  // past the 0.2 s move
        EXPECT_EQ(audio->musicSource->effectiveVolume() > 0.0f, c.musicHeard);
        EXPECT_EQ(audio->upgradeAmbianceSfxSource->effectiveVolume() > 0.0f, c.musicHeard);
        EXPECT_EQ(audio->sfxSource->effectiveVolume() > 0.0f, c.sfxHeard);
        EXPECT_EQ(audio->extraSfxSource->effectiveVolume() > 0.0f, c.sfxHeard);
        EXPECT_EQ(audio->ambianceSfxSource->effectiveVolume() > 0.0f, c.ambianceHeard);
    }
    EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
}

TEST_F(AudioTest, CrushedZombiesPlayTheHitsInTurnOnTheExtraSource) {
    RegisterClips();
    ASSERT_TRUE(StartLevel());
    Frames(30);
    ASSERT_EQ(CrushRagdolls(4), 4);
    std::vector<std::string> played;
    for (const AudioSource::Voice& v : AudioManager::Instance()->extraSfxSource->oneShots())
        played.push_back(v.clip->name);
    EXPECT_EQ(played, (std::vector<std::string>{"ZombieHit1", "ZombieHit2", "ZombieHit3", "ZombieHit1"}));
    EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
}

TEST_F(AudioTest, WithoutClipsTheLevelRunsSilentlyAndQuietly) {
    ASSERT_TRUE(StartLevel());
    AudioManager* audio = AudioManager::Instance();
    EXPECT_EQ(audio->musicClip, nullptr);
    EXPECT_TRUE(audio->zombieHitSfx.empty());
    EXPECT_EQ(engine::FindObjectOfType<MusicController>(), nullptr);
    Frames(30);
    EXPECT_GT(CrushRagdolls(3), 0);
    Frames(60);
    for (AudioSource* s : Sources(audio)) EXPECT_FALSE(s->isPlaying()) << s->gameObject()->name();
    EXPECT_EQ(complaints.lines(), std::vector<std::string>{});
}

}  // namespace
