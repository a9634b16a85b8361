#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Log.h"

namespace engine {

float AudioMixerGroup::gain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* grp = this; grp; grp = grp->parent_)
        g *= grp->volume_ <= kSilentDecibels ? 0.0f : std::pow(10.0f, grp->volume_ / 20.0f);
    return g;
}

float AudioMixerSnapshot::GetVolume(const AudioMixerGroup& group) const {
    for (auto& [g, v] : volumes_)
        if (g == &group) return v;
    return 0.0f;
}

void AudioMixerSnapshot::SetVolume(const AudioMixerGroup& group, float decibels) {
    for (auto& [g, v] : volumes_)
        if (g == &group) {
            v = decibels;
            return;
        }
    volumes_.emplace_back(&group, decibels);
    if (auto m = mixer_.lock(); m && m->current_ == this && !m->isTransitioning()) m->Apply(1.0f);
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    auto m = mixer_.lock();
    if (!m) {
        Log::Error("Audio mixer snapshot '" + name_ + "' has no mixer");
        return;
    }
    m->StartTransition(this, seconds);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto m = std::shared_ptr<AudioMixer>(new AudioMixer());
    m->name_ = std::move(name);
    auto master = std::make_shared<AudioMixerGroup>();
    master->name_ = "Master";
    master->mixer_ = m;
    m->groups_.push_back(std::move(master));
    AudioSystem::Current().AddMixer(m);
    return m;
}

AudioMixer::~AudioMixer() = default;

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(std::string name, AudioMixerGroup* parent) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->name_ = std::move(name);
    g->parent_ = parent ? parent : master();
    g->mixer_ = weak_from_this();
    groups_.push_back(g);
    from_.push_back(0.0f);
    if (current_) g->volume_ = current_->GetVolume(*g);
    return g;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::CreateSnapshot(std::string name) {
    auto s = std::make_shared<AudioMixerSnapshot>();
    s->name_ = std::move(name);
    s->mixer_ = weak_from_this();
    snapshots_.push_back(s);
    if (!current_) {
        current_ = s.get();
        Apply(1.0f);
    }
    return s;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->name_ == name) return g;
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const {
    for (auto& s : snapshots_)
        if (s->name_ == name) return s;
    return nullptr;
}

void AudioMixer::StartTransition(AudioMixerSnapshot* target, float seconds) {
    current_ = target;
    from_.resize(groups_.size());
    for (std::size_t i = 0; i < groups_.size(); ++i) from_[i] = groups_[i]->volume_;
    if (seconds <= 0.0f) {
        elapsed_ = duration_ = 0.0f;
        Apply(1.0f);
        return;
    }
    elapsed_ = 0.0f;
    duration_ = seconds;
    // Asked for during a frame, the move starts with the next frame's time.
    startFrame_ = Runtime::Current().clock().frameCount;
}

void AudioMixer::Advance(float dt) {
    if (!isTransitioning() || Runtime::Current().clock().frameCount == startFrame_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) elapsed_ = duration_;
    Apply(elapsed_ / duration_);
}

void AudioMixer::Apply(float t) {
    if (!current_) return;
    from_.resize(groups_.size(), 0.0f);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        float target = current_->GetVolume(*groups_[i]);
        groups_[i]->volume_ = t >= 1.0f ? target : from_[i] + (target - from_[i]) * t;
    }
}

}  // namespace engine
