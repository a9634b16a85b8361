#pragma once
// The audio mixer: groups with volumes in decibels and named snapshots of those volumes.
// A snapshot's TransitionTo(seconds) makes it the current snapshot at once and moves every group's
// volume from its present value to the snapshot's over that many seconds of scaled game time, so a
// transition freezes while the time scale is 0. The mixer is always in exactly one snapshot: the
// target of the last transition, whoever asked for it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

/// Silence, in decibels; volumes at or below it give no sound.
inline constexpr float kSilentDecibels = -80.0f;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    AudioMixerGroup* parent() const { return parent_; }
    /// Current volume in decibels (0 = unchanged).
    float volume() const { return volume_; }
    /// Linear gain of this group and every parent (0..1 for volumes at or below 0 dB).
    float gain() const;
    std::shared_ptr<AudioMixer> mixer() const { return mixer_.lock(); }

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_ = nullptr;
    float volume_ = 0.0f;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixerSnapshot {
public:
    const std::string& name() const { return name_; }
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    /// The volume this snapshot gives `group` (0 dB unless set).
    float GetVolume(const AudioMixerGroup& group) const;
    void SetVolume(const AudioMixerGroup& group, float decibels);
    /// Makes this the mixer's current snapshot and moves there over `seconds` of scaled game time.
    void TransitionTo(float seconds);

private:
    friend class AudioMixer;
    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
    std::vector<std::pair<const AudioMixerGroup*, float>> volumes_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    /// A new mixer with a "Master" group, advanced by the current engine run.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    ~AudioMixer();

    const std::string& name() const { return name_; }
    AudioMixerGroup* master() const { return groups_.front().get(); }
    /// A group under `parent` (the master group when null).
    std::shared_ptr<AudioMixerGroup> CreateGroup(std::string name, AudioMixerGroup* parent = nullptr);
    /// A snapshot; the first one made is the start snapshot and current at once.
    std::shared_ptr<AudioMixerSnapshot> CreateSnapshot(std::string name);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;

    /// The target of the last transition.
    AudioMixerSnapshot* currentSnapshot() const { return current_; }
    /// True while a transition is still moving the volumes.
    bool isTransitioning() const { return elapsed_ < duration_; }

    /// Advances the running transition by `dt` seconds (the engine calls this once per frame).
    void Advance(float dt);

private:
    friend class AudioMixerSnapshot;
    void StartTransition(AudioMixerSnapshot* target, float seconds);
    void Apply(float t);

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
    AudioMixerSnapshot* current_ = nullptr;
    std::vector<float> from_;  // group volumes when the transition began
    float elapsed_ = 0.0f, duration_ = 0.0f;
    int startFrame_ = -1;
};

}  // namespace engine
