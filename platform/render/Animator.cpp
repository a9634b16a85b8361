#include "platform/render/Animator.h"

#include <vector>

#include "platform/render/RenderSystem.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a, folded to a signed 32-bit id.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

float Animator::GetFloat(int id) const {
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}
bool Animator::GetBool(int id) const {
    auto it = bools_.find(id);
    return it != bools_.end() && it->second;
}
bool Animator::IsTriggerSet(int id) const {
    auto it = triggers_.find(id);
    return it != triggers_.end() && it->second;
}

void Animator::EvaluateIK() {
    if (!enabled() || !gameObject()->activeInHierarchy()) return;
    for (const auto& [ref, receiver] : Cache().ikReceivers)
        if (const Component* c = ref.get(); c && c->isActiveAndEnabled()) receiver->OnAnimatorIK(0);
}

}  // namespace engine

namespace engine {

Animator::~Animator() {
    if (slot_.system) slot_.system->Remove(this);
}

void Animator::Rebind() {
    floats_.clear();
    bools_.clear();
    triggers_.clear();
    for (Goal& g : ik_) g = Goal{};
    lookAtWeight_ = 0.0f;
    lookAtPosition_ = {};
}

const Animator::RendererCache& Animator::Cache() const {
    const std::uint32_t version = gameObject()->hierarchyVersion();
    if (!cache_.valid || cache_.version != version) {
        thread_local std::vector<Renderer*> scratch;
        scratch.clear();
        GetComponentsInChildren(scratch, true);
        cache_.renderers.assign(scratch.begin(), scratch.end());
        cache_.ikReceivers.clear();
        for (auto& c : gameObject()->components())
            if (auto* r = dynamic_cast<IKReceiver*>(c.get())) cache_.ikReceivers.emplace_back(c.get(), r);
        cache_.version = version;
        cache_.valid = true;
    }
    return cache_;
}

bool Animator::hasVisibleRenderer() const {
    // Only a live renderer is ever flagged visible (disabling or deactivating clears the flag), so the
    // list may hold inactive ones and needs no refresh when objects below are switched on or off.
    for (const Ref<Renderer>& ref : Cache().renderers)
        if (const Renderer* r = ref.get(); r && r->isVisible() && !r->destroyQueued()) return true;
    return false;
}

void Animator::Evaluate() {
    if (cullingMode == AnimatorCullingMode::CullCompletely && !hasVisibleRenderer()) return;
    ++evaluations_;
    EvaluateIK();
}

void Animator::OnEnable() {
    RenderSystem::Current().Add(this);
}

void Animator::OnDisable() {
    if (slot_.system) slot_.system->Remove(this);
}

}  // namespace engine
