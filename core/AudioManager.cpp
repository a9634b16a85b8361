#include "core/AudioManager.h"

#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace Managers {

namespace {

using engine::AudioClip;
using engine::AudioMixerSnapshot;
using engine::AudioSource;

// A manager placed without some of its scene data skips that sound and says so once (a click or a hit
// asked for again and again would flood the log), instead of crashing.
void WarnOnce(const std::string& line) {
    static std::set<std::string> said;
    if (said.insert(line).second) engine::Log::Warning(line);
}

void Transition(const std::shared_ptr<AudioMixerSnapshot>& snapshot, float seconds, const char* op) {
    if (!snapshot) {
        WarnOnce(std::string("AudioManager: no snapshot set for ") + op);
        return;
    }
    AudioManager::TransitionTo(*snapshot, seconds);
}

void LoopPlay(const engine::Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip,
              const char* what) {
    AudioSource* s = source.get();
    if (!s || !clip) {
        WarnOnce(std::string("AudioManager: ") + what + " has no source or clip");
        return;
    }
    s->clip = clip;
    s->loop = true;
    s->Play();
}

void StopLoop(const engine::Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) {
        s->Stop();
        s->loop = false;
    }
}

void OneShot(const engine::Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip,
             const char* what) {
    AudioSource* s = source.get();
    if (!s || !clip) {
        WarnOnce(std::string("AudioManager: ") + what + " has no source or clip");
        return;
    }
    s->PlayOneShot(clip);
}

constexpr float kMuteSeconds = 0.2f;  // seconds of scaled game time

}  // namespace

void AudioManager::TransitionTo(AudioMixerSnapshot& snapshot, float seconds) {
    // The mixer's moves run on game time: asked for while it stands still, one would wait for the unpause.
    snapshot.TransitionTo(engine::Time::timeScale() > 0.0f ? seconds : 0.0f);
}

const std::shared_ptr<AudioMixerSnapshot>& AudioManager::WithMutes(
    const std::shared_ptr<AudioMixerSnapshot>& mix) const {
    if (_isSoundMuted) return mutedSnapshot;  // silences everything, music included
    if (_isMusicMuted) return musicMutedSnapshot;
    return mix;
}

void AudioManager::MuteSound(bool isMuted) {
    _isSoundMuted = isMuted;
    Transition(WithMutes(normalSnapshot), kMuteSeconds, "MuteSound");
}

void AudioManager::MuteMusic(bool isMuted) {
    _isMusicMuted = isMuted;
    Transition(WithMutes(normalSnapshot), kMuteSeconds, "MuteMusic");
}

void AudioManager::MuteSoundAtOnce(bool isMuted) {
    _isSoundMuted = isMuted;
    Transition(WithMutes(normalSnapshot), 0.0f, "MuteSound");
}

void AudioManager::MuteMusicAtOnce(bool isMuted) {
    _isMusicMuted = isMuted;
    Transition(WithMutes(normalSnapshot), 0.0f, "MuteMusic");
}

void AudioManager::SwitchToUpgradeSnapshot() {
    Transition(WithMutes(upgradeSnapshot), 1.0f, "SwitchToUpgradeSnapshot");
}

void AudioManager::SwitchToNormalSnapshot() {
    Transition(WithMutes(normalSnapshot), 0.5f, "SwitchToNormalSnapshot");
}

void AudioManager::PlayMusic(bool isPlaying) {
    if (isPlaying)
        LoopPlay(musicSource, musicClip, "level music");
    else
        StopLoop(musicSource);
}

void AudioManager::PlayUpgradeMusic(bool isPlaying) {
    if (isPlaying)
        LoopPlay(upgradeAmbianceSfxSource, upgradeMusic, "garage music");
    else
        StopLoop(upgradeAmbianceSfxSource);
}

void AudioManager::PlayAmbianceSfx(bool isPlaying) {
    if (isPlaying)
        LoopPlay(ambianceSfxSource, ambianceSfx, "ambience");
    else
        StopLoop(ambianceSfxSource);
}

void AudioManager::PlayFailMusic() {
    StopLoop(musicSource);
    OneShot(extraSfxSource, failMusic, "fail music");
}

void AudioManager::PlayWinMusic() {
    StopLoop(musicSource);
    OneShot(musicSource, winMusic, "win music");
}

void AudioManager::PlayButtonClick() {
    OneShot(sfxSource, buttonClickSfx, "button click");
}

void AudioManager::PlayVendrelSfx() {
    OneShot(sfxSource, vendrelSfx, "logo sound");
}

void AudioManager::PlayNotEnoughCoinSfx() {
    OneShot(sfxSource, notEnoughCoinSfx, "not-enough-coins sound");
}

void AudioManager::PlayUpgradeSfx() {
    OneShot(sfxSource, upgradeSfx, "upgrade sound");
}

void AudioManager::PlayZombieHitSfx() {
    if (zombieHitSfx.empty()) return;  // nothing to rotate through
    const auto count = static_cast<std::int32_t>(zombieHitSfx.size());
    if (zombieHitSfxIndex < 0 || zombieHitSfxIndex >= count) zombieHitSfxIndex = 0;  // the list was shortened
    OneShot(extraSfxSource, zombieHitSfx[static_cast<std::size_t>(zombieHitSfxIndex)], "zombie hit");
    zombieHitSfxIndex = (zombieHitSfxIndex + 1) % count;
}

}  // namespace Managers
