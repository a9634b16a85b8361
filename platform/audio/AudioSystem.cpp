#include "platform/audio/detail/AudioSystem.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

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
