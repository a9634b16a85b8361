#pragma once
// The one way the game makes sound: named operations over the mixer's snapshots, five sources and
// the clips, all set up in the scene that first holds the manager.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace Managers {

class AudioManager : public Singleton<AudioManager> {
public:
    std::shared_ptr<engine::AudioMixerSnapshot> normalSnapshot;      // levels; also where a lifted mute goes
    std::shared_ptr<engine::AudioMixerSnapshot> upgradeSnapshot;     // garage
    std::shared_ptr<engine::AudioMixerSnapshot> mutedSnapshot;       // sound muted
    std::shared_ptr<engine::AudioMixerSnapshot> musicMutedSnapshot;  // music muted

    engine::Ref<engine::AudioSource> musicSource;               // level music loop; also the win clip
    engine::Ref<engine::AudioSource> sfxSource;                 // interface one-shots
    engine::Ref<engine::AudioSource> extraSfxSource;            // fail clip and zombie hits
    engine::Ref<engine::AudioSource> ambianceSfxSource;         // ambience loop
    engine::Ref<engine::AudioSource> upgradeAmbianceSfxSource;  // garage music loop

    std::shared_ptr<engine::AudioClip> musicClip;
    std::shared_ptr<engine::AudioClip> upgradeMusic;
    std::shared_ptr<engine::AudioClip> winMusic;
    std::shared_ptr<engine::AudioClip> failMusic;
    std::shared_ptr<engine::AudioClip> ambianceSfx;
    std::shared_ptr<engine::AudioClip> buttonClickSfx;
    std::shared_ptr<engine::AudioClip> vendrelSfx;
    std::shared_ptr<engine::AudioClip> notEnoughCoinSfx;
    std::shared_ptr<engine::AudioClip> upgradeSfx;
    std::vector<std::shared_ptr<engine::AudioClip>> zombieHitSfx;  // used in rotation
    /// The next hit clip; carries on across scenes for the life of the manager.
    std::int32_t zombieHitSfxIndex = 0;

    /// The settings' mutes. Each is remembered, and every move of the mix honours both: sound off is
    /// `mutedSnapshot` whatever music says, music off alone is `musicMutedSnapshot`.
    void MuteSound(bool isMuted);
    void MuteMusic(bool isMuted);
    /// Moves the mixer to `snapshot` over `seconds` of game time; at once while the game is paused, so
    /// that a mute pressed then is heard then.
    static void TransitionTo(engine::AudioMixerSnapshot& snapshot, float seconds);
    /// The same without the 0.2 s move: a scene's start applies a stored mute so, or the level's first
    /// sounds would be heard fading out.
    void MuteSoundAtOnce(bool isMuted);
    void MuteMusicAtOnce(bool isMuted);
    /// The garage or level mix, unless a mute setting calls for its own snapshot.
    void SwitchToUpgradeSnapshot();
    void SwitchToNormalSnapshot();
    void PlayMusic(bool isPlaying);
    void PlayUpgradeMusic(bool isPlaying);
    void PlayAmbianceSfx(bool isPlaying);
    void PlayFailMusic();
    void PlayWinMusic();
    void PlayButtonClick();
    void PlayVendrelSfx();
    void PlayNotEnoughCoinSfx();
    void PlayUpgradeSfx();
    void PlayZombieHitSfx();

    bool isSoundMuted() const { return _isSoundMuted; }
    bool isMusicMuted() const { return _isMusicMuted; }

private:
    /// `mix`, or the snapshot the mute settings call for.
    const std::shared_ptr<engine::AudioMixerSnapshot>& WithMutes(
        const std::shared_ptr<engine::AudioMixerSnapshot>& mix) const;

    // The two settings, so that neither toggle's move of the mix undoes the other's, in whatever order
    // a scene start applies them.
    bool _isSoundMuted = false;
    bool _isMusicMuted = false;
};

}  // namespace Managers
