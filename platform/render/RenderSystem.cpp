#include "platform/render/RenderSystem.h"

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

namespace {
// Swap-remove lists: each member keeps its index so that removal costs O(1).
template <class T>
void AddTo(std::vector<T*>& list, T* item, detail::RenderSlot& slot, RenderSystem* sys) {
    if (slot.index >= 0) return;
    slot.system = sys;
    slot.index = static_cast<std::int32_t>(list.size());
    list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, detail::RenderSlot& slot, detail::RenderSlot& (*slotOf)(T*)) {
    if (slot.index < 0) return;
    auto i = static_cast<std::size_t>(slot.index);
    T* last = list.back();
    list[i] = last;
    slotOf(last).index = static_cast<std::int32_t>(i);
    list.pop_back();
    slot.index = -1;
    slot.system = nullptr;
}
}  // namespace

RenderSystem::RenderSystem() {
    Runtime& rt = Runtime::Current();
    renderHook_ = rt.AddHook(Stage::Render, [this] { RenderStage(); });
    animatorHook_ = rt.AddHook(
        Stage::PostUpdate, [this] { EvaluateAnimators(); }, HookOrder::kAnimation);
}

RenderSystem::~RenderSystem() {
    // The runtime drops its hooks with itself; components still listed just forget us.
    for (Camera* c : cameras_) c->slot_.system = nullptr, c->slot_.index = -1;
    for (Renderer* r : renderers_) r->slot_.system = nullptr, r->slot_.index = -1;
    for (TrailRenderer* t : trails_) t->trailSlot_.system = nullptr, t->trailSlot_.index = -1;
    for (ParticleSystem* p : particles_) p->slot_.system = nullptr, p->slot_.index = -1;
    for (Animator* a : animators_) a->slot_.system = nullptr, a->slot_.index = -1;
}

void RenderSystem::Add(Camera* c) {
    AddTo(cameras_, c, c->slot_, this);
}
void RenderSystem::Remove(Camera* c) {
    RemoveFrom<Camera>(cameras_, c->slot_, [](Camera* x) -> detail::RenderSlot& { return x->slot_; });
}
void RenderSystem::Add(Renderer* r) {
    AddTo(renderers_, r, r->slot_, this);
}
void RenderSystem::Remove(Renderer* r) {
    RemoveFrom<Renderer>(renderers_, r->slot_, [](Renderer* x) -> detail::RenderSlot& { return x->slot_; });
}
void RenderSystem::Add(TrailRenderer* t) {
    AddTo(trails_, t, t->trailSlot_, this);
}
void RenderSystem::Remove(TrailRenderer* t) {
    RemoveFrom<TrailRenderer>(trails_, t->trailSlot_,
                              [](TrailRenderer* x) -> detail::RenderSlot& { return x->trailSlot_; });
}
void RenderSystem::Add(ParticleSystem* p) {
    AddTo(particles_, p, p->slot_, this);
}
void RenderSystem::Remove(ParticleSystem* p) {
    RemoveFrom<ParticleSystem>(particles_, p->slot_,
                               [](ParticleSystem* x) -> detail::RenderSlot& { return x->slot_; });
}
void RenderSystem::Add(Animator* a) {
    AddTo(animators_, a, a->slot_, this);
}
void RenderSystem::Remove(Animator* a) {
    RemoveFrom<Animator>(animators_, a->slot_, [](Animator* x) -> detail::RenderSlot& { return x->slot_; });
}

void RenderSystem::RefreshVisibility() {
    thread_local std::vector<Frustum> frusta;
    frusta.clear();
    for (Camera* c : cameras_) frusta.push_back(c->frustum());
    const std::size_t n = renderers_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The renderers lie scattered in memory and each needs its object and transform: ask for the
        // ones a few places ahead while this one is tested.
        if (i + 16 < n) __builtin_prefetch(renderers_[i + 16]);
        if (i + 8 < n) __builtin_prefetch(renderers_[i + 8]->gameObject());
        if (i + 4 < n) __builtin_prefetch(renderers_[i + 4]->transform());
        Renderer* r = renderers_[i];
        bool seen = false;
        if (!frusta.empty()) {
            Bounds b = r->bounds();
            for (const Frustum& f : frusta)
                if (f.Intersects(b)) {
                    seen = true;
                    break;
                }
        }
        r->visible_ = seen;
    }
}

void RenderSystem::RenderStage() {
    const Runtime::Clock& clock = Runtime::Current().clock;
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
