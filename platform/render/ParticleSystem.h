#pragma once
// Particle emitters as state: whether they emit, whether particles are still alive, and for how
// long. The simulation advances at Stage::Render with scaled game time (unscaled on request).

#include "platform/render/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds of one emission cycle
        bool loop = true;
        float startLifetime = 5.0f;  // seconds a particle lives
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;  // plays each time the object becomes active
        bool useUnscaledTime = false;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        int burstCount = 0;          // particles at the start of each cycle
    };
    MainModule main;
    EmissionModule emission;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);
    ~ParticleSystem() override;

    /// Starts (or resumes) emitting; with children, every active particle system below too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    /// Removes every live particle; emission goes on if playing.
    void Clear(bool withChildren = true);

    /// Emitting, or stopped with particles still alive (not paused).
    bool isPlaying() const { return !paused_ && (emitting_ || HasLiveParticles()); }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !paused_ && !emitting_ && !HasLiveParticles(); }
    /// Seconds into the current emission cycle.
    float time() const { return cycleTime_; }
    /// How many times Play started emission (tests, effects counters).
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);
    void PlaySelf();
    void Advance(float dt);
    bool Emits() const {
        return emission.enabled && (emission.rateOverTime > 0.0f || emission.burstCount > 0);
    }
    bool HasLiveParticles() const { return clock_ < aliveUntil_; }

    bool emitting_ = false;
    bool paused_ = false;
    float cycleTime_ = 0.0f;
    double clock_ = 0.0;       // seconds simulated since the system last started
    double aliveUntil_ = 0.0;  // the last emitted particle dies at this clock value
    int playCount_ = 0;
    detail::RenderSlot slot_;
};

}  // namespace engine
