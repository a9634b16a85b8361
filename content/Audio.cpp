#include "content/Audio.h"

#include <string>

#include "core/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace content {

using engine::AudioClip;
using engine::AudioMixerGroup;
using engine::AudioSource;
using engine::GameObject;

namespace {

// ---- Tuning of the mix, decibels ----
constexpr float kNormalAmbiance = -6.0f;  // the ambience sits under the music in a level
constexpr float kUpgradeSfx = -3.0f;      // garage clicks a little softer under its music

// Snapshots and groups only hold the mixer weakly; the manager's object keeps it alive.
class GameMixer : public engine::Component {
public:
    std::shared_ptr<engine::AudioMixer> mixer;
};

engine::AudioMixer* MixerOf(Managers::AudioManager* audio) {
    auto* holder = audio->gameObject()->GetComponent<GameMixer>();
    return holder ? holder->mixer.get() : nullptr;
}

engine::Ref<AudioSource> Source(const char* name, GameObject* owner, std::shared_ptr<AudioMixerGroup> group) {
    auto* go = GameObject::Create(name, owner->transform());
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;  // the manager's operations decide what plays
    source->outputAudioMixerGroup = std::move(group);
    return engine::Ref<AudioSource>(source);
}

}  // namespace

Managers::AudioManager* CreateAudioManager() {
    using Managers::AudioManager;
    if (AudioManager::IsInitialized()) return AudioManager::Instance();

    auto* go = GameObject::Create("AudioManager");
    go->SetActive(false);  // sources and clips are in place before anything wakes
    auto* audio = go->AddComponent<AudioManager>();

    auto mixer = engine::AudioMixer::Create("GameMixer");
    go->AddComponent<GameMixer>()->mixer = mixer;
    auto music = mixer->CreateGroup(std::string(kMusicGroup));
    auto sfx = mixer->CreateGroup(std::string(kSfxGroup));
    auto ambiance = mixer->CreateGroup(std::string(kAmbianceGroup));

    audio->normalSnapshot = mixer->CreateSnapshot("Normal");  // first made: the start snapshot
    audio->normalSnapshot->SetVolume(*ambiance, kNormalAmbiance);
    audio->upgradeSnapshot = mixer->CreateSnapshot("Upgrade");
    audio->upgradeSnapshot->SetVolume(*ambiance, engine::kSilentDecibels);
    audio->upgradeSnapshot->SetVolume(*sfx, kUpgradeSfx);
    audio->mutedSnapshot = mixer->CreateSnapshot("Muted");
    audio->mutedSnapshot->SetVolume(*mixer->master(), engine::kSilentDecibels);
    audio->musicMutedSnapshot = mixer->CreateSnapshot("MusicMuted");
    audio->musicMutedSnapshot->SetVolume(*music, engine::kSilentDecibels);
    audio->musicMutedSnapshot->SetVolume(*ambiance, kNormalAmbiance);

    audio->musicSource = Source("MusicSource", go, music);
    audio->sfxSource = Source("SfxSource", go, sfx);
    audio->extraSfxSource = Source("ExtraSfxSource", go, sfx);
    audio->ambianceSfxSource = Source("AmbianceSource", go, ambiance);
    audio->upgradeAmbianceSfxSource = Source("UpgradeMusicSource", go, music);

    audio->musicClip = AudioClip::Find("LevelMusic");
    audio->upgradeMusic = AudioClip::Find("UpgradeMusic");
    audio->winMusic = AudioClip::Find("WinMusic");
    audio->failMusic = AudioClip::Find("FailMusic");
    audio->ambianceSfx = AudioClip::Find("Ambiance");
    audio->buttonClickSfx = AudioClip::Find("ButtonClick");
    audio->vendrelSfx = AudioClip::Find("Vendrel");
    audio->notEnoughCoinSfx = AudioClip::Find("NotEnoughCoin");
    audio->upgradeSfx = AudioClip::Find("Upgrade");
    // Only the hits that exist: an empty rotation is silent, a null entry would be an error per hit.
    for (const char* hit : {"ZombieHit1", "ZombieHit2", "ZombieHit3"})
        if (auto clip = AudioClip::Find(hit)) audio->zombieHitSfx.push_back(std::move(clip));

    go->SetActive(true);  // registers the manager and moves it to the persistent scene
    return audio;
}

std::shared_ptr<AudioMixerGroup> FindMixerGroup(std::string_view name) {
    if (!Managers::AudioManager::IsInitialized()) return nullptr;
    engine::AudioMixer* mixer = MixerOf(Managers::AudioManager::Instance());
    return mixer ? mixer->FindGroup(name) : nullptr;
}

bool HasLevelLoops() {
    if (!Managers::AudioManager::IsInitialized()) return false;
    const Managers::AudioManager* audio = Managers::AudioManager::Instance();
    return audio->musicClip || audio->ambianceSfx;
}

}  // namespace content
