// Lifecycle: Awake on activation, OnEnable and OnDisable with the update lists, the quit notification.
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

void Runtime::Impl::OnComponentAttached(Component* c) {
    if (deferActivation > 0) return;
    if (!c->gameObject_->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyed() && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

void Runtime::Impl::ActivateTree(GameObject* go) {
    if (deferActivation > 0 || !go->activeInHierarchy()) return;
    // Components may be added while we walk; index loop over a growing vector is fine.
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyQueued_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!go->activeInHierarchy()) return;
        }
        if (c->enabled_ && !c->live_) EnableComponent(c);
        if (!go->activeInHierarchy()) return;
    }
    const auto children = go->transform_->children_;  // a callback may reparent them while we walk
    for (Transform* t : children) {
        GameObject* child = t->gameObject();
        if (child->activeSelf_ && t->parent_ == go->transform_) ActivateTree(child);
        if (!go->activeInHierarchy()) return;
    }
}

void Runtime::Impl::DeactivateTree(GameObject* go) {
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->StopAllCoroutines();
        if (c->live_) DisableComponent(c);
    }
    const auto children = go->transform_->children_;  // a callback may reparent them while we walk
    for (Transform* t : children)
        if (t->gameObject()->activeSelf_) DeactivateTree(t->gameObject());
}

void Runtime::Impl::EnableComponent(Component* c) {
    if (c->live_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) return;
    if (!c->awoken_) return;  // activation will deliver Awake first
    c->live_ = true;
    if (!c->noUpdate_) {
        c->updateSlot_ = static_cast<std::int32_t>(updateList.size());
        updateList.push_back(c);
    }
    if (!c->noFixedUpdate_) {
        c->fixedSlot_ = static_cast<std::int32_t>(fixedList.size());
        fixedList.push_back(c);
    }
    if (!c->noLateUpdate_) {
        c->lateSlot_ = static_cast<std::int32_t>(lateList.size());
        lateList.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart.emplace_back(c);
    }
    c->OnEnable();
}

void Runtime::Impl::DisableComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    auto drop = [&](std::vector<Component*>& list, std::int32_t& slot) {
        if (slot >= 0 && static_cast<std::size_t>(slot) < list.size() &&
            list[static_cast<std::size_t>(slot)] == c)
            list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        needsCompaction = true;
    };
    drop(updateList, c->updateSlot_);
    drop(fixedList, c->fixedSlot_);
    drop(lateList, c->lateSlot_);
    c->startQueued_ = false;  // re-queued on the next enable if Start has not run
    c->OnDisable();
}

void Runtime::Quit() {
    if (impl_->quitting) return;
    impl_->quitting = true;
    std::vector<Ref<Component>> all;
    for (Scene* s : loadedScenes())
        for (GameObject* root : s->roots_)
            root->CollectInChildren(
                [&](Component* c) {
                    if (c->awoken_) all.emplace_back(c);
                    return true;
                },
                true);
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
}

}  // namespace engine
