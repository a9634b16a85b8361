#include "platform/audio/detail/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/detail/Listed.h"

namespace engine {

AudioSystem::AudioSystem() {
    Runtime::Current().AddHook(Stage::PostLateUpdate, [this] { Tick(); });
}

AudioSystem::~AudioSystem() {
    detail::ListForget(sources_, &AudioSource::slot_);
}

void AudioSystem::Add(AudioSource* s) {
    detail::ListAdd(sources_, s, &AudioSource::slot_, this);
}

void AudioSystem::Remove(AudioSource* s) {
    detail::ListRemove(sources_, s, &AudioSource::slot_);
}

const std::vector<AudioSource*>& AudioSource::Enabled() {
    // Looked up, not made: an output's look finds no sources in a run that has none.
    static const std::vector<AudioSource*> kNone;
    const AudioSystem* system = Runtime::Current().Find<AudioSystem>();
    return system ? system->sources() : kNone;
}

void AudioSystem::Tick() {
    const Runtime::Clock& clock = Runtime::Current().clock();
    std::erase_if(mixers_, [](const std::weak_ptr<AudioMixer>& w) { return w.expired(); });
    for (auto& w : mixers_)
        if (auto m = w.lock()) m->Advance(clock.deltaTime);
    for (AudioSource* s : sources_) s->Advance(clock.unscaledDeltaTime);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = lengthSeconds;
    AudioSystem::Current().clips[std::move(name)] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Find(std::string_view name) {
    auto& clips = AudioSystem::Current().clips;
    auto it = clips.find(std::string(name));
    return it == clips.end() ? nullptr : it->second;
}

}  // namespace engine
