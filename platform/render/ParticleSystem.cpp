#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderSystem.h"

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& o) : Component(o), main(o.main), emission(o.emission) {}

ParticleSystem::~ParticleSystem() {
    if (slot_.system) slot_.system->Remove(this);
}

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren) {
        if (isActiveAndEnabled()) fn(*this);
        return;
    }
    // Blood and impacts play every few frames; the list's room is kept (fn never plays systems itself).
    static thread_local std::vector<ParticleSystem*> all;
    all.clear();
    GetComponentsInChildren(all);
    for (ParticleSystem* p : all)
        if (p->isActiveAndEnabled()) fn(*p);
}

void ParticleSystem::PlaySelf() {
    if (paused_) {
        paused_ = false;
        if (emitting_) return;
    }
    if (emitting_) return;
    emitting_ = true;
    cycleTime_ = 0.0f;
    ++playCount_;
    if (emission.enabled && emission.burstCount > 0)
        aliveUntil_ = std::max(aliveUntil_, clock_ + main.startLifetime);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        p.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.aliveUntil_ = p.clock_;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        if (p.isPlaying()) p.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.aliveUntil_ = p.clock_; });
}

void ParticleSystem::Advance(float dt) {
    if (paused_ || (!emitting_ && !HasLiveParticles())) return;
    dt *= main.simulationSpeed;
    if (dt <= 0.0f) return;
    clock_ += dt;
    if (!emitting_) return;
    cycleTime_ += dt;
    if (emission.enabled && emission.rateOverTime > 0.0f) aliveUntil_ = clock_ + main.startLifetime;
    if (cycleTime_ < main.duration) return;
    float overshoot = cycleTime_ - main.duration;
    if (!main.loop) {
        emitting_ = false;
        cycleTime_ = main.duration;
        if (emission.enabled && emission.rateOverTime > 0.0f)
            aliveUntil_ = clock_ - overshoot + main.startLifetime;
        return;
    }
    cycleTime_ = main.duration > 0.0f ? std::fmod(overshoot, main.duration) : 0.0f;
    if (emission.enabled && emission.burstCount > 0)
        aliveUntil_ = std::max(aliveUntil_, clock_ - cycleTime_ + main.startLifetime);
}

void ParticleSystem::OnEnable() {
    RenderSystem::Current().Add(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
    emitting_ = false;
    paused_ = false;
    aliveUntil_ = clock_;
}

}  // namespace engine
