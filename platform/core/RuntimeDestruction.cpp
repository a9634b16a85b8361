// Destruction: queued and delayed destroys at the end of the frame, the order of OnDisable and OnDestroy
// through a hierarchy, the object registry, and the teardown of a whole runtime.
#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/detail/RuntimeImpl.h"

namespace engine {

void Runtime::Impl::QueueDestroy(Object* obj, float delay) {
    if (!obj || obj->destroyed()) return;
    if (delay > 0.0f) {
        delayedDestroy.push_back({static_cast<double>(Time::time()) + delay, Ref<Object>(obj)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying a transform is not allowed; destroy its object instead");
            return;
        }
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
    }
    destroyQueue.emplace_back(obj);
}

GameObject* Runtime::Impl::Adopt(std::unique_ptr<GameObject> go) {
    go->registrySlot_ = static_cast<std::int32_t>(objects.size());
    GameObject* raw = go.get();
    objects.push_back(std::move(go));
    return raw;
}

void Runtime::Impl::RunDestruction() {
    if (!delayedDestroy.empty()) {
        auto due = std::partition(delayedDestroy.begin(), delayedDestroy.end(),
                                  [&](const DelayedDestroy& d) { return d.due > rt.clock_.time; });
        std::vector<DelayedDestroy> ready(due, delayedDestroy.end());
        delayedDestroy.erase(due, delayedDestroy.end());
        for (auto& d : ready)
            if (Object* o = d.target.get()) QueueDestroy(o, 0.0f);
    }
    while (!destroyQueue.empty()) {
        destroyBatch.swap(destroyQueue);
        for (auto& r : destroyBatch)
            if (Object* o = r.get()) DestroyNow(o);
        destroyBatch.clear();
    }
}

void Runtime::Impl::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyGameObject(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponent(c, true);
}

void Runtime::Impl::DestroyComponent(Component* c, bool detach) {
    Ref<Component> alive(c);
    if (c->live_) DisableComponent(c);
    c->StopAllCoroutines();
    c->CancelInvoke();
    if (c->awoken_ && alive) c->OnDestroy();
    c->MarkDestroyed();
    if (detach) {
        auto& comps = c->gameObject_->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
    }
}

void Runtime::Impl::DestroyGameObject(GameObject* go) {
    if (go->destroyed()) return;
    go->destroyQueued_ = true;
    // Disable callbacks child before parent.
    std::function<void(GameObject*)> disable = [&](GameObject* g) {
        g->destroyQueued_ = true;
        auto children = g->transform_->children_;
        for (Transform* t : children) disable(t->gameObject());
        for (std::size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->StopAllCoroutines();
            c->CancelInvoke();
            if (c->live_) DisableComponent(c);
        }
    };
    disable(go);
    // Destruction steps parent before child.
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        order.push_back(g);
        for (Transform* t : g->transform_->children_) collect(t->gameObject());
    };
    collect(go);
    for (GameObject* g : order) {
        for (std::size_t i = 1; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->awoken_ && !c->destroyed()) c->OnDestroy();
        }
    }
    // Detach the root.
    Transform* t = go->transform_;
    if (t->parent_) {
        auto& sib = t->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), t));
        t->parent_ = nullptr;
    } else if (Scene* s = go->scene_) {
        s->RemoveRoot(go);
    }
    // Children may have gained children during OnDestroy; collect again before freeing.
    order.clear();
    collect(go);
    for (GameObject* g : order) {
        for (auto& c : g->components_) c->MarkDestroyed();
        g->MarkDestroyed();
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        std::int32_t slot = g->registrySlot_;
        if (slot < 0 || static_cast<std::size_t>(slot) >= objects.size() ||
            objects[static_cast<std::size_t>(slot)].get() != g)
            continue;
        auto& last = objects.back();
        last->registrySlot_ = slot;
        std::swap(objects[static_cast<std::size_t>(slot)], last);
        std::unique_ptr<GameObject> doomed = std::move(objects.back());
        objects.pop_back();
        doomed->transform_->children_.clear();
        doomed.reset();
    }
}

void Runtime::Impl::TearDown() {
    // Scenes first, the persistent one last; each root as a scene unload does it. Objects that
    // destruction steps create on the way (a lookup making a new manager) go in a further round.
    for (int round = 0; round < 4; ++round) {
        bool any = false;
        for (int pass = 0; pass < 2; ++pass) {
            for (auto& s : scenes) {
                if ((pass == 0) == s->isPersistent()) continue;
                std::vector<Ref<GameObject>> roots(s->roots_.begin(), s->roots_.end());
                for (auto& r : roots)
                    if (GameObject* go = r.get()) {
                        any = true;
                        DestroyGameObject(go);
                    }
            }
        }
        if (!any) break;
    }
    timers.clear();
    nextFrame.clear();
    pendingStart.clear();
    destroyQueue.clear();
    delayedDestroy.clear();
    objects.clear();  // whatever is left gets no callbacks
    for (auto& s : scenes) s->roots_.clear();
    updateList.clear();
    fixedList.clear();
    lateList.clear();
}

}  // namespace engine
