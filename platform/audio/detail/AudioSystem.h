#pragma once
// Per-run audio state: the clip registry, the mixers and the enabled sources, advanced once per
// frame after late update (mixers on scaled time, playback on real time).

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"

namespace engine {

struct AudioClip;
class AudioMixer;
class AudioSource;

class AudioSystem final : public Subsystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& Current() { return Runtime::Current().Get<AudioSystem>(); }

    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;
    void AddMixer(const std::shared_ptr<AudioMixer>& m) { mixers_.push_back(m); }
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    /// The enabled sources, for an output that mirrors them once per frame (main thread).
    const std::vector<AudioSource*>& sources() const { return sources_; }

private:
    void Tick();
    std::vector<std::weak_ptr<AudioMixer>> mixers_;
    std::vector<AudioSource*> sources_;
};

}  // namespace engine
