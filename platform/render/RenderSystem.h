#pragma once
// The per-run render state: the enabled cameras, renderers, trails, particle systems and animators,
// and the frame hooks that advance them. Visibility is refreshed at Stage::Render after particles
// and trails have advanced; animators evaluate at Stage::PostUpdate.

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace engine {

class Camera;
class Renderer;
class TrailRenderer;
class ParticleSystem;
class Animator;

class RenderSystem final : public Subsystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    /// The render system of the current engine instance.
    static RenderSystem& Current() { return Runtime::Current().Get<RenderSystem>(); }

    /// Sets every registered renderer's visibility from the enabled cameras now (Stage::Render does it).
    void RefreshVisibility();
    const std::vector<Camera*>& cameras() const { return cameras_; }
    /// The enabled renderers (trails included), trails and particle systems, in no set order (for drawing).
    const std::vector<Renderer*>& renderers() const { return renderers_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    int rendererCount() const { return static_cast<int>(renderers_.size()); }

    // Registration (called by the components on enable and disable).
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(Animator* a);
    void Remove(Animator* a);

private:
    void RenderStage();
    void EvaluateAnimators();
    Runtime::HookId renderHook_ = 0, animatorHook_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Animator*> animators_;
    std::vector<Frustum> lastFrusta_;  // the view of the last pass
};

}  // namespace engine
