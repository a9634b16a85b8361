#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      pitch(o.pitch),
      outputAudioMixerGroup(o.outputAudioMixerGroup),
      volume_(o.volume_) {}

AudioSource::~AudioSource() {
    if (slot_.system) slot_.system->Remove(this);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string("Can not ") + what + " a disabled audio source: " + gameObject()->name());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    paused_ = false;
    time_ = 0.0f;
    playing_ = clip != nullptr;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
    voices_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !voices_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Error("PlayOneShot was called with a null clip on " + gameObject()->name());
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    lastOneShot_ = oneShot;
    float length = oneShot->length;
    voices_.push_back({std::move(oneShot), std::max(volumeScale, 0.0f), length});
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    return volume_ * (outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f);
}

void AudioSource::Advance(float dt) {
    if (paused_) return;
    float step = dt * std::fabs(pitch);
    if (playing_ && clip) {
        time_ += step;
        if (time_ >= clip->length) {
            if (loop && clip->length > 0.0f) {
                time_ = std::fmod(time_, clip->length);
            } else {
                playing_ = false;
                time_ = 0.0f;
            }
        }
    }
    for (Voice& v : voices_) v.remaining -= step;
    std::erase_if(voices_, [](const Voice& v) { return v.remaining <= 0.0f; });
}

void AudioSource::OnEnable() {
    AudioSystem::Current().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (slot_.system) slot_.system->Remove(this);
}

}  // namespace engine
