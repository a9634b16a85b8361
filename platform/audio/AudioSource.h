#pragma once
// A sound emitter on a scene object: one assigned clip played with Play (optionally looping), and
// any number of one-shots mixed over it. Playback advances in real (unscaled) time times the pitch.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GameObject.h"
#include "platform/core/detail/ListSlot.h"

namespace engine {

class AudioSystem;

namespace detail {
using AudioSlot = ListSlot<AudioSystem>;
}  // namespace detail

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` each time the source becomes active and enabled
    bool mute = false;
    float pitch = 1.0f;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    float volume() const { return volume_; }
    void set_volume(float v) { volume_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    /// Starts `clip` from its beginning (restarting it if it plays). Needs an active, enabled source.
    void Play();
    /// Stops the assigned clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once over whatever plays, leaving the assigned clip and looping alone.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    /// True while the assigned clip or any one-shot plays (not while paused).
    bool isPlaying() const { return !paused_ && (playing_ || !voices_.empty()); }
    /// True while the assigned clip itself plays.
    bool isPlayingClip() const { return !paused_ && playing_; }
    /// Seconds into the assigned clip.
    float time() const { return time_; }
    /// The one-shot started last (kept after it ends), or null.
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float remaining = 0.0f;  // seconds at pitch 1
    };
    const std::vector<Voice>& oneShots() const { return voices_; }
    /// What a listener hears of this source: 0 when muted, else volume times the output group's gain.
    float effectiveVolume() const;

    /// Advances playback by `dt` real seconds (the engine calls this once per frame).
    void Advance(float dt);

    /// The enabled sources of the current run, in no set order: what a sound output mirrors once per
    /// frame. Main thread.
    static const std::vector<AudioSource*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float volume_ = 1.0f;
    std::vector<Voice> voices_;
    std::shared_ptr<AudioClip> lastOneShot_;
    detail::AudioSlot slot_;
    friend class AudioSystem;
};

}  // namespace engine
