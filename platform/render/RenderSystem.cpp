#include "platform/render/RenderSystem.h"

#include "platform/core/detail/Listed.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

RenderSystem::RenderSystem() {
    Runtime& rt = Runtime::Current();
    renderHook_ = rt.AddHook(Stage::Render, [this] { RenderStage(); });
    animatorHook_ = rt.AddHook(
        Stage::PostUpdate, [this] { EvaluateAnimators(); }, HookOrder::kAnimation);
}

RenderSystem::~RenderSystem() {
    // The runtime drops its hooks with itself; components still listed just forget us.
    detail::ListForget(cameras_, &Camera::slot_);
    detail::ListForget(renderers_, &Renderer::slot_);
    detail::ListForget(trails_, &TrailRenderer::trailSlot_);
    detail::ListForget(particles_, &ParticleSystem::slot_);
    detail::ListForget(animators_, &Animator::slot_);
}

void RenderSystem::Add(Camera* c) {
    detail::ListAdd(cameras_, c, &Camera::slot_, this);
}
void RenderSystem::Remove(Camera* c) {
    detail::ListRemove(cameras_, c, &Camera::slot_);
}
void RenderSystem::Add(Renderer* r) {
    detail::ListAdd(renderers_, r, &Renderer::slot_, this);
}
void RenderSystem::Remove(Renderer* r) {
    detail::ListRemove(renderers_, r, &Renderer::slot_);
}
void RenderSystem::Add(TrailRenderer* t) {
    detail::ListAdd(trails_, t, &TrailRenderer::trailSlot_, this);
}
void RenderSystem::Remove(TrailRenderer* t) {
    detail::ListRemove(trails_, t, &TrailRenderer::trailSlot_);
}
void RenderSystem::Add(ParticleSystem* p) {
    detail::ListAdd(particles_, p, &ParticleSystem::slot_, this);
}
void RenderSystem::Remove(ParticleSystem* p) {
    detail::ListRemove(particles_, p, &ParticleSystem::slot_);
}
void RenderSystem::Add(Animator* a) {
    detail::ListAdd(animators_, a, &Animator::slot_, this);
}
void RenderSystem::Remove(Animator* a) {
    detail::ListRemove(animators_, a, &Animator::slot_);
}

namespace {
bool SameView(const std::vector<Frustum>& a, const std::vector<Frustum>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int p = 0; p < 6; ++p)
            if (!(a[i].planes[p] == b[i].planes[p])) return false;
    return true;
}
}  // namespace

void RenderSystem::RefreshVisibility() {
    thread_local std::vector<Frustum> frusta;
    frusta.clear();
    for (Camera* c : cameras_) frusta.push_back(c->frustum());
    const bool sameView = SameView(frusta, lastFrusta_);
    const std::size_t n = renderers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The renderers lie scattered in memory and each needs its transform: ask for the ones a few places
        // ahead while this one is tested.
        if (i + 8 < n) __builtin_prefetch(renderers_[i + 8]);
        if (i + 4 < n) __builtin_prefetch(renderers_[i + 4]->transform());
        Renderer* r = renderers_[i];
        // Most renderers rest between frames: their box stays as the last pass took it (and, while the view
        // stays too, so does their flag).
        const Renderer::BoundsCache& c = r->boundsCache_;
        const bool resting =
            r->tested_ && c.valid && c.version == r->transform()->version() && c.stamp == r->testedStamp_;
        if (resting && sameView) continue;
        const Bounds b = resting ? c.world : r->bounds();
        bool seen = false;
        for (const Frustum& f : frusta)
            if (f.Intersects(b)) {
                seen = true;
                break;
            }
        r->visible_ = seen;
        r->tested_ = true;
        r->testedStamp_ = c.stamp;
    }
    lastFrusta_.assign(frusta.begin(), frusta.end());
}

void RenderSystem::RenderStage() {
    const Runtime::Clock& clock = Runtime::Current().clock();
    for (ParticleSystem* p : particles_)
        p->Advance(p->main.useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    for (TrailRenderer* t : trails_) t->Advance(clock.time);
    RefreshVisibility();
}

void RenderSystem::EvaluateAnimators() {
    // Game code runs inside the IK pass and may switch animators on or off: walk a snapshot.
    thread_local std::vector<Ref<Animator>> snapshot;
    snapshot.clear();
    for (Animator* a : animators_) snapshot.emplace_back(a);
    for (auto& ref : snapshot)
        if (Animator* a = ref.get(); a && a->slot_.index >= 0) a->Evaluate();
    snapshot.clear();
}

}  // namespace engine
